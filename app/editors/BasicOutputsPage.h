#pragma once

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"
#include "config/BasicInputOutputGrids.h"

namespace lumtar {

class EditorContext;

// Outputs 1-3 of models 0 and 1 (grid `wyjscia`): polarity, mode, MONO time in seconds and the
// switching sources.
class BasicOutputsPage : public GridPage {
    Q_OBJECT
public:
    explicit BasicOutputsPage(EditorContext& context, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void relabel() override;

    GridView* outputs() const { return view_; }

private:
    using Model = RecordGridModel<BasicOutputRow>;
    void setFields();

    EditorContext& context_;
    Model* model_;
    GridView* view_;
};

}  // namespace lumtar
