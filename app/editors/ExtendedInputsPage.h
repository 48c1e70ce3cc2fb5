#pragma once

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"
#include "config/InputOutputGrids.h"
#include "config/ModelLayout.h"

namespace lumtar {

class EditorContext;

// The inputs of models 2-6: the input grid `wejscia8` and the phone mask grids `smsmask` and
// `callmask` (8 columns, 30 for model 4), all over the extended input records.
class ExtendedInputsPage : public GridPage {
    Q_OBJECT
public:
    explicit ExtendedInputsPage(EditorContext& context, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void relabel() override;

    GridView* inputs() const { return inputs_; }
    GridView* smsMask() const { return smsMask_; }
    GridView* callMask() const { return callMask_; }

private:
    using Model = RecordGridModel<InputRow>;
    GridRecords<InputRow> records();
    void setFields();

    EditorContext& context_;
    ModelLayout layout_;
    Model* inputModel_;
    Model* smsModel_;
    Model* callModel_;
    GridView* inputs_;
    GridView* smsMask_;
    GridView* callMask_;
};

}  // namespace lumtar
