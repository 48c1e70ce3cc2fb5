/*
 * One page class serves two grids: the basic inputs or the input expander's inputs. The
 * constructor picks the page, box and grid names by Inputs and builds the model from the record
 * lambdas of records(). The basic page also gets an expander display, a picture and four numbered
 * lamps, which stays hidden until showExpander. setFields rebuilds the grid's columns and headers;
 * it runs on each layout change, each relabel and before each spread, because the basic message
 * length and the response-time column depend on the image and the layout.
 */
#include "app/editors/BasicInputsPage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

#include "app/editors/EditorContext.h"
#include "app/editors/ExpanderPicture.h"
#include "app/editors/OnlinePage.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/InputOutputRules.h"

namespace lumtar {

BasicInputsPage::BasicInputsPage(EditorContext& context, Inputs inputs, QWidget* parent)
    : GridPage(inputs == Inputs::Basic ? "wejsciatab" : "ekspandertab", parent),
      context_(context),
      which_(inputs),
      model_(new Model(records(), Qt::Vertical)),
      view_(addGrid(inputs == Inputs::Basic ? "gb_wejscia" : "gb_ekspander",
                    inputs == Inputs::Basic ? "wejscia" : "ekspander", model_, 0, 0))
{
    // The first field shows each row's input number, so the vertical header would repeat it.
    view_->verticalHeader()->hide();
    if (inputs == Inputs::Basic)
        addExpanderDisplay();
}

void BasicInputsPage::addExpanderDisplay()
{
    expander_ = new QWidget;
    expander_->setObjectName(QStringLiteral("expander_display"));
    auto* grid = new QGridLayout(expander_);
    picture_ = new ExpanderPicture(expander_);
    // The picture spans all lamp columns on row 0, with the numbers on row 1 and the lamps on row
    // 2.
    grid->addWidget(picture_, 0, 0, 1, kExpanderLamps);
    for (int n = 0; n < kExpanderLamps; ++n) {
        // Lamps continue after the basic inputs: with four basic inputs, n = 0 is input 5.
        const int input = kBasicInputs + 1 + n;
        lamps_[static_cast<std::size_t>(n)] = new LampWidget(QStringLiteral("exp_in%1").arg(input), expander_);
        auto* number = new QLabel(QString::number(input), expander_);
        number->setBuddy(lamps_[static_cast<std::size_t>(n)]);
        grid->addWidget(number, 1, n, Qt::AlignHCenter);
        grid->addWidget(lamps_[static_cast<std::size_t>(n)], 2, n, Qt::AlignHCenter);
    }
    // The empty stretch column after the lamps keeps them packed to the left.
    grid->setColumnStretch(kExpanderLamps, 1);
    addSection(expander_, 1, 0);
    // Until a configuration says otherwise there is no expander.
    expander_->hide();
    nameExpanderDisplay();
}

void BasicInputsPage::showExpander(bool visible)
{
    // Only the basic page has a display; on the expander page this does nothing.
    if (expander_)
        expander_->setVisible(visible);
}

GridRecords<BasicInputRow> BasicInputsPage::records()
{
    // Each record set gives the row count, one row read from the image and one row written back,
    // all through context_ at call time.
    if (which_ == Inputs::Basic)
        return {[] { return kBasicInputs; },
                [this](int input) { return spread_basic_input(context_.image(), context_.texts(), input); },
                [this](int input, const BasicInputRow& row) {
                    gather_basic_input(context_.image(), context_.texts(), input, row);
                }};
    return {[] { return kExpanderInputs; },
            [this](int input) { return spread_expander_input(context_.image(), context_.texts(), input); },
            [this](int input, const BasicInputRow& row) {
                gather_expander_input(context_.image(), context_.texts(), input, row);
            }};
}

void BasicInputsPage::applyLayout(const ModelLayout& layout)
{
    // Kept for setFields, which reads the disabled controls from it.
    layout_ = layout;
    setFields();
}

void BasicInputsPage::relabel()
{
    setFields();
    nameExpanderDisplay();
}

void BasicInputsPage::nameExpanderDisplay()
{
    // The expander page has no picture or lamps to name.
    if (!picture_)
        return;
    picture_->setAccessibleName(context_.text(ids::kExpanderPicture));
    for (int n = 0; n < kExpanderLamps; ++n)
        lamps_[static_cast<std::size_t>(n)]->setAccessibleName(context_.text(ids::kInputLamp) +
                                                                QString::number(kBasicInputs + 1 + n));
}

void BasicInputsPage::spread(const ConfigImage& image)
{
    // The fields are rebuilt before the base class spreads the rows, so the cells get the current
    // message length.
    setFields();
    GridPage::spread(image);
}

void BasicInputsPage::setFields()
{
    const EditorTexts& texts = context_.texts();
    const bool basic = which_ == Inputs::Basic;
    const QStringList polarities = EditorContext::list(basic ? texts.basic_polarities : texts.expander_polarities);
    const QStringList types = EditorContext::list(texts.basic_types);
    // The basic message length follows the image, while the expander's is fixed.
    const auto characters = static_cast<int>(basic ? basic_input_message_characters(context_.image())
                                                   : kExpanderMessageCharacters);
    const CellFormat message{.kind = CellKind::Text, .maxLength = characters};
    // The response-time column is disabled when the layout lists InputResponseTimes among its
    // disabled controls.
    const bool timesEnabled = std::ranges::find(layout_.disabled_controls, ControlGroup::InputResponseTimes) ==
                              layout_.disabled_controls.end();

    // The field order must match the columns of the catalogue's "wejscia.Columns" headers. The
    // expander grid uses those same headers, with its numbers starting after the basic inputs.
    std::vector<GridField<BasicInputRow>> fields = {
        numberField<BasicInputRow>(basic ? 1 : 1 + kBasicInputs),
        listField<BasicInputRow>([polarities](int) { return polarities; }, &BasicInputRow::polarity),
        listField<BasicInputRow>([types](int) { return types; }, &BasicInputRow::type),
        spinField(&BasicInputRow::response_ms, kResponseTimeMinMs, kResponseTimeMaxMs, kResponseTimeStepMs,
                  timesEnabled),
        textField(&BasicInputRow::violation, message),
        textField(&BasicInputRow::restore, message),
        checkField(&BasicInputRow::flash),
    };
    // The SMS boxes come first, then the call boxes, with kBasicInputPhones columns each.
    for (auto& field : flagFields(&BasicInputRow::sms_phones, kBasicInputPhones))
        fields.push_back(std::move(field));
    for (auto& field : flagFields(&BasicInputRow::call_phones, kBasicInputPhones))
        fields.push_back(std::move(field));
    model_->setFields(std::move(fields));
    model_->setHeaders(context_.headers("wejscia", "Columns"));
}

}  // namespace lumtar
