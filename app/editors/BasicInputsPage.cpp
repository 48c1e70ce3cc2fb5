#include "app/editors/BasicInputsPage.h"

#include <QHeaderView>

#include <algorithm>

#include "app/editors/EditorContext.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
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
    view_->verticalHeader()->hide();
}

GridRecords<BasicInputRow> BasicInputsPage::records()
{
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
    layout_ = layout;
    setFields();
}

void BasicInputsPage::relabel()
{
    setFields();
}

void BasicInputsPage::spread(const ConfigImage& image)
{
    setFields();
    GridPage::spread(image);
}

void BasicInputsPage::setFields()
{
    const EditorTexts& texts = context_.texts();
    const bool basic = which_ == Inputs::Basic;
    const QStringList polarities = EditorContext::list(basic ? texts.basic_polarities : texts.expander_polarities);
    const QStringList types = EditorContext::list(texts.basic_types);
    const auto characters = static_cast<int>(basic ? basic_input_message_characters(context_.image())
                                                   : kExpanderMessageCharacters);
    const CellFormat message{.kind = CellKind::Text, .maxLength = characters};
    const bool timesEnabled = std::ranges::find(layout_.disabled_controls, ControlGroup::InputResponseTimes) ==
                              layout_.disabled_controls.end();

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
    for (auto& field : flagFields(&BasicInputRow::sms_phones, kBasicInputPhones))
        fields.push_back(std::move(field));
    for (auto& field : flagFields(&BasicInputRow::call_phones, kBasicInputPhones))
        fields.push_back(std::move(field));
    model_->setFields(std::move(fields));
    model_->setHeaders(context_.headers("wejscia", "Columns"));
}

}  // namespace lumtar
