#pragma once

#include <array>

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "app/grid/RecordGridModel.h"
#include "config/OptionSettings.h"
#include "config/TimerGrid.h"

namespace lumtar {

class EditorContext;

// Options 2 of model 5: the two tamper options and the four timers (`timery`: on and off time,
// function).
class Options2Page : public GridPage {
    Q_OBJECT
public:
    explicit Options2Page(EditorContext& context, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* timers() const { return timers_; }

private:
    using Model = RecordGridModel<TimerRow>;
    void setFields();

    EditorContext& context_;
    ValueForm<OptionValues>* form_;
    Model* model_;
    GridView* timers_;
};

}  // namespace lumtar
