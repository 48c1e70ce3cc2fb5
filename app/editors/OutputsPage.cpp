/*
 * Builds the grids for four outputs starting at output `first`: an output grid with one column per
 * output, a control mask grid, a CLIP mask grid and one single-output check list of switching
 * events per output. Every model reads and writes OutputColumn records through records(), which
 * spreads the output from the image on each read and gathers it back on each write, so an edit is
 * stored at once. setFields rebuilds every model's rows and headers from the current texts and
 * layout; it runs on applyLayout and relabel.
 */
#include "app/editors/OutputsPage.h"

#include <QHeaderView>

#include "app/editors/EditorContext.h"
#include "app/editors/GridFields.h"
#include "app/grid/CellDelegate.h"
#include "app/grid/GridView.h"
#include "base/MessageKeys.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

// With the four control outputs these give the control mask 12 flag rows above its function row.
constexpr int kControlInputs = 8;
constexpr int kControlOutputs = 4;
constexpr int kClipPhones = 8;
// The output time spin box accepts 0 to 65535.
constexpr int kOutputTimeMax = 0xFFFF;
constexpr int kSmsCharacters = 21;
// Layouts with fewer output grid rows than this get no DTMF on/off rows.
constexpr int kRowsWithDtmf = 9;
// A Qt input mask: each 0 requires a digit, so DTMF cells take four digits.
constexpr const char* kDtmfMask = "0000";

// The second group of outputs uses the grid name with "8" appended: "stermask" becomes "stermask8"
// for a nonzero `first`.
QByteArray name(const char* base, int first)
{
    return QByteArray(base) + (first == 0 ? "" : "8");
}

}  // namespace

// The three main models each cover the four outputs from `first`; the output grid lays outputs out
// along Qt::Horizontal, the two masks along Qt::Vertical, and each mask grid gets kOutputs / 2,
// that is 2, as its last addGrid argument.
OutputsPage::OutputsPage(EditorContext& context, int first, QWidget* parent)
    : GridPage(first == 0 ? "wyjscia4tab" : "wyjscia8tab", parent),
      context_(context),
      first_(first),
      outputModel_(new Model(records(first, kOutputs), Qt::Horizontal)),
      controlModel_(new Model(records(first, kOutputs), Qt::Vertical)),
      clipModel_(new Model(records(first, kOutputs), Qt::Vertical)),
      outputs_(addGrid(first == 0 ? "gb_wyjscia4" : "gb_wyjscia8", first == 0 ? "wyjscia4" : "wyjscia8",
                       outputModel_, 0, 0, kOutputs)),
      controlMask_(addGrid("gb_stermask", name("stermask", first).constData(), controlModel_, 1, 0, kOutputs / 2)),
      clipMask_(addGrid("gb_clipmask", name("clipmask", first).constData(), clipModel_, 1, kOutputs / 2, kOutputs / 2))
{
    // Each event model covers a single record, output `first + output`, so on the page with
    // `first` 4 the third list is "out7check" and edits output 6 of the image.
    for (int output = 0; output < kOutputs; ++output) {
        auto* model = new Model(records(first + output, 1), Qt::Horizontal);
        const QByteArray list = "out" + QByteArray::number(first + output + 1) + "check";
        eventModels_[static_cast<std::size_t>(output)] = model;
        GridView* view = addGrid("gb_outcheck", list.constData(), model, 2, 0, kOutputs, Stack::Across);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        events_[static_cast<std::size_t>(output)] = view;
    }
    // An "SMS On"/"SMS Off" cell's ellipsis button edits its text in a dialogue whose caption
    // names the cell by its column and row.
    outputs_->cellDelegate()->setEllipsisDialog([this](const QModelIndex& index, const QString& text) {
        // The caption numbers are one-based, so the cell in column 0, row 3 shows as 1 and 4.
        return context_.editText(this, index.column() + 1, index.row() + 1, text);
    });
}

// The three callables give the record count, read output `from + output` and write it back, each
// going through the image and texts current at the call.
GridRecords<OutputColumn> OutputsPage::records(int from, int count)
{
    return {[count] { return count; },
            [this, from](int output) { return spread_output(context_.image(), context_.texts(), from + output); },
            [this, from](int output, const OutputColumn& column) {
                gather_output(context_.image(), context_.texts(), from + output, column);
            }};
}

void OutputsPage::applyLayout(const ModelLayout& layout)
{
    // Kept so setFields can choose the DTMF rows and the CLIP list column.
    layout_ = layout;
    setFields();
}

void OutputsPage::relabel()
{
    setFields();
}

void OutputsPage::setFields()
{
    const EditorTexts& texts = context_.texts();
    const QStringList polarities = EditorContext::list(texts.output_polarities);
    const QStringList operations = EditorContext::list(texts.output_operations);
    // SMS texts are edited through an ellipsis dialogue and limited to 21 characters.
    const CellFormat sms{.kind = CellKind::Ellipsis, .maxLength = kSmsCharacters};
    const CellFormat dtmf{.kind = CellKind::Masked, .inputMask = QString::fromLatin1(kDtmfMask)};

    // The order here is the order of the grid rows, and the row headers are cut to match it.
    std::vector<GridField<OutputColumn>> rows = {
        listField<OutputColumn>([polarities](int) { return polarities; }, &OutputColumn::polarity),
        listField<OutputColumn>([operations](int) { return operations; }, &OutputColumn::operation),
        spinField(&OutputColumn::time_s, 0, kOutputTimeMax),
        textField(&OutputColumn::sms_on, sms),
        textField(&OutputColumn::sms_off, sms),
        checkField(&OutputColumn::code_required),
    };
    if (layout_.output_grid_rows >= kRowsWithDtmf) {
        rows.push_back(textField(&OutputColumn::dtmf_on, dtmf));
        rows.push_back(textField(&OutputColumn::dtmf_off, dtmf));
    }
    outputModel_->setFields(std::move(rows));

    const QStringList functions = EditorContext::list(texts.control_functions);
    auto control = flagFields(&OutputColumn::control, kControlInputs + kControlOutputs);
    // The function row is a drop-down over the control function texts, storing the chosen
    // position.
    control.push_back({[functions](int) { return CellFormat{.kind = CellKind::List, .choices = functions}; },
                       [functions](const OutputColumn& column, int) {
                           // A stored position outside the list shows as an empty cell, since
                           // QStringList::value returns an empty string there.
                           return QVariant(functions.value(column.control_function));
                       },
                       [functions](OutputColumn& column, const QVariant& value) {
                           // A text not in the list leaves the stored function as it was.
                           const auto index = functions.indexOf(value.toString());
                           if (index >= 0)
                               column.control_function = static_cast<int>(index);
                       }});
    controlModel_->setFields(std::move(control));

    auto clip = flagFields(&OutputColumn::clip_phones, kClipPhones);
    clip.push_back(checkField(&OutputColumn::clip_all));
    if (layout_.clip_list_column)
        clip.push_back(checkField(&OutputColumn::clip_list));
    clipModel_->setFields(std::move(clip));

    const QStringList events = EditorContext::list(texts.output_events);
    for (Model* model : eventModels_) {
        std::vector<GridField<OutputColumn>> items;
        // One check row per event text, so the number of event rows follows the length of that
        // list.
        for (qsizetype item = 0; item < events.size(); ++item)
            items.push_back(flagField(&OutputColumn::events, static_cast<std::size_t>(item), events[item]));
        model->setFields(std::move(items));
    }

    const char* outputsName = first_ == 0 ? "wyjscia4" : "wyjscia8";
    outputModel_->setHeaders(context_.headers(outputsName, "Columns"),
                             context_.headers(outputsName, "Rows").mid(0, outputModel_->rowCount()));
    const QByteArray control8 = name("stermask", first_);
    controlModel_->setHeaders(context_.headers(control8.constData(), "Columns"),
                              context_.headers(control8.constData(), "Rows"));
    const QByteArray clip8 = name("clipmask", first_);
    // Column headers are cut to the model's columns, dropping the CLIP list header when that
    // column is absent.
    clipModel_->setHeaders(context_.headers(clip8.constData(), "Columns").mid(0, clipModel_->columnCount()),
                           context_.headers(clip8.constData(), "Rows"));
}

}  // namespace lumtar
