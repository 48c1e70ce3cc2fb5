/*
 * Edits the basic outputs grid. The model reads and writes rows through context_'s image and
 * texts. setFields rebuilds the columns on every layout change and relabel; the layout itself is
 * not used.
 */
#include "app/editors/BasicOutputsPage.h"

#include "app/editors/EditorContext.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"

namespace lumtar {

BasicOutputsPage::BasicOutputsPage(EditorContext& context, QWidget* parent)
    : GridPage("wyjsciatab", parent),
      context_(context),
      model_(new Model({[] { return kBasicOutputs; },
                        [this](int output) { return spread_basic_output(context_.image(), context_.texts(), output); },
                        [this](int output, const BasicOutputRow& row) {
                            gather_basic_output(context_.image(), context_.texts(), output, row);
                        }},
                       Qt::Vertical)),
      view_(addGrid("gb_wyjscia", "wyjscia", model_, 0, 0))
{
}

void BasicOutputsPage::applyLayout(const ModelLayout&)
{
    setFields();
}

void BasicOutputsPage::relabel()
{
    setFields();
}

void BasicOutputsPage::setFields()
{
    const EditorTexts& texts = context_.texts();
    const QStringList polarities = EditorContext::list(texts.output_polarities);
    const QStringList modes = EditorContext::list(texts.output_operations);
    std::vector<GridField<BasicOutputRow>> fields = {
        listField<BasicOutputRow>([polarities](int) { return polarities; }, &BasicOutputRow::polarity),
        listField<BasicOutputRow>([modes](int) { return modes; }, &BasicOutputRow::mode),
        spinField(&BasicOutputRow::mono_seconds, 0, kBasicOutputMaxSeconds),
    };
    // One check column per switching event, so the number of columns follows the length of the
    // event list in the active texts.
    for (std::size_t source = 0; source < texts.basic_output_events.size(); ++source) {
        GridField<BasicOutputRow> field = flagField(&BasicOutputRow::sources, source);
        // CLIP switches output 1 only.
        field.format = [source](int output) {
            // Each row's cell is enabled or disabled by basic_output_has_source for that output
            // and source.
            return CellFormat{.kind = CellKind::Check, .enabled = basic_output_has_source(output, static_cast<int>(source))};
        };
        fields.push_back(std::move(field));
    }
    model_->setFields(std::move(fields));
    // The catalogue's first three headers name polarity, mode and time; the event names follow as
    // the check columns' headers.
    QStringList headers = context_.headers("wyjscia", "Columns").mid(0, 3);
    headers << EditorContext::list(texts.basic_output_events);
    model_->setHeaders(headers);
}

}  // namespace lumtar
