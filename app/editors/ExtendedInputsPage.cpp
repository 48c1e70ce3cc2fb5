/*
 * Builds the input page over the extended input records: one input grid and two phone-mask grids,
 * each over its own model but all reading and writing records through the closures from records().
 * setFields rebuilds every model's columns and the input grid's headers from the stored layout and
 * the current texts. applyLayout stores the layout before calling it, and relabel calls it again
 * when the texts change.
 */
#include "app/editors/ExtendedInputsPage.h"

#include <QHeaderView>

#include "app/editors/EditorContext.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "config/ConfigImage.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

// Input grids with at least this many columns get the night check column appended after the nine
// base fields.
constexpr int kColumnsWithNight = 10;

}  // namespace

// The models are declared before the views, so they already exist when addGrid receives them. The
// input grid spans two layout columns in row 0, and the two mask grids sit side by side in row 1.
ExtendedInputsPage::ExtendedInputsPage(EditorContext& context, QWidget* parent)
    : GridPage("wejscia8tab", parent),
      context_(context),
      inputModel_(new Model(records(), Qt::Vertical)),
      smsModel_(new Model(records(), Qt::Vertical)),
      callModel_(new Model(records(), Qt::Vertical)),
      inputs_(addGrid("gb_wejscia8", "wejscia8", inputModel_, 0, 0, 2)),
      smsMask_(addGrid("gb_smsmask", "smsmask", smsModel_, 1, 0)),
      callMask_(addGrid("gb_callmask", "callmask", callModel_, 1, 1))
{
    inputs_->verticalHeader()->hide();  // the grid has its own number column
}

// The closures capture this and call context_.image() on every use, so they work on whatever image
// is current rather than one taken at construction.
GridRecords<InputRow> ExtendedInputsPage::records()
{
    return {[this] { return input_grid_inputs(context_.image()); },
            [this](int input) { return spread_input(context_.image(), context_.texts(), input); },
            [this](int input, const InputRow& row) { gather_input(context_.image(), context_.texts(), input, row); }};
}

void ExtendedInputsPage::applyLayout(const ModelLayout& layout)
{
    layout_ = layout;
    setFields();
}

void ExtendedInputsPage::relabel()
{
    setFields();
}

// Builds nine base columns: number, polarity, type, response time, violation text, restore text,
// flash, lock minutes and voice codes.
void ExtendedInputsPage::setFields()
{
    const EditorTexts& texts = context_.texts();
    const int code = context_.image().model_code();
    const QStringList full = EditorContext::list(texts.input_polarities);
    const QStringList brief = EditorContext::list(texts.short_input_polarities);
    const QStringList types = EditorContext::list(texts.input_types);
    const auto text = [](int characters) { return CellFormat{.kind = CellKind::Text, .maxLength = characters}; };

    // The polarity choices are picked per row: row index 0 is passed to short_polarity_row as
    // input 1, and rows it marks get the short list.
    std::vector<GridField<InputRow>> fields = {
        numberField<InputRow>(),
        listField<InputRow>([=](int input) { return short_polarity_row(code, input + 1) ? brief : full; },
                            &InputRow::polarity),
        listField<InputRow>([types](int) { return types; }, &InputRow::type),
        spinField(&InputRow::response_ms, kResponseTimeMinMs, kResponseTimeMaxMs, kResponseTimeStepMs),
        textField(&InputRow::violation, text(kInputMessageCharacters)),
        textField(&InputRow::restore, text(kInputMessageCharacters)),
        checkField(&InputRow::flash),
        spinField(&InputRow::lock_minutes, 0, kLockTimeMaxMinutes),
        textField(&InputRow::voice_codes, text(kVoiceCodeCellCharacters)),
    };
    // Field 2 is the type list; when types are not editable its format is replaced with a default
    // CellFormat.
    if (!layout_.input_types_editable)
        fields[2].format = [](int) { return CellFormat{}; };
    // For example, a layout of 10 grid columns gets night as the tenth field, after the nine
    // above.
    if (layout_.input_grid_columns >= kColumnsWithNight)
        fields.push_back(checkField(&InputRow::night));
    inputModel_->setFields(std::move(fields));

    // One check column per phone, for both mask grids.
    const auto phones = static_cast<std::size_t>(layout_.mask_phone_columns);
    smsModel_->setFields(flagFields(&InputRow::sms_phones, phones));
    callModel_->setFields(flagFields(&InputRow::call_phones, phones));

    // The headers are cut to the model's column count after setFields, so they match the fields
    // just set, with or without the night column.
    const QStringList headers = context_.headers("wejscia8", "Columns");
    inputModel_->setHeaders(headers.mid(0, inputModel_->columnCount()));
}

}  // namespace lumtar
