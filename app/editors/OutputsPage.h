#pragma once

#include <array>

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"
#include "config/InputOutputGrids.h"
#include "config/ModelLayout.h"

namespace lumtar {

class EditorContext;

// Four outputs of models 2-6 (outputs 1-4, or 5-8 of model 5): the output grid `wyjscia4`
// (`wyjscia8`) with a column per output, the control mask grid `stermask` with its function
// choice, the CLIP mask grid `clipmask` and a check list of switching events per output
// (`out1check`...), all over the extended output records.
class OutputsPage : public GridPage {
    Q_OBJECT
public:
    static constexpr int kOutputs = 4;

    // `first` is 0 for outputs 1-4, 4 for outputs 5-8.
    OutputsPage(EditorContext& context, int first, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void relabel() override;

    GridView* outputs() const { return outputs_; }
    GridView* controlMask() const { return controlMask_; }
    GridView* clipMask() const { return clipMask_; }
    GridView* events(int output) const { return events_[static_cast<std::size_t>(output)]; }

private:
    using Model = RecordGridModel<OutputColumn>;
    GridRecords<OutputColumn> records(int from, int count);
    void setFields();

    EditorContext& context_;
    int first_;
    ModelLayout layout_;
    Model* outputModel_;
    Model* controlModel_;
    Model* clipModel_;
    std::array<Model*, kOutputs> eventModels_{};
    GridView* outputs_;
    GridView* controlMask_;
    GridView* clipMask_;
    std::array<GridView*, kOutputs> events_{};
};

}  // namespace lumtar
