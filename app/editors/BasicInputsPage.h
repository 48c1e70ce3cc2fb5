#pragma once

#include <array>

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"
#include "config/BasicInputOutputGrids.h"
#include "config/ModelLayout.h"

namespace lumtar {

class EditorContext;
class ExpanderPicture;
class LampWidget;

// Inputs 1-4 of models 0 and 1 (grid `wejscia`), or the input expander's inputs 5-8 (grid
// `ekspander`): polarity, type, response time, the two messages, flash, and the SMS and call
// boxes of phones 1-4.
class BasicInputsPage : public GridPage {
    Q_OBJECT
public:
    enum class Inputs { Basic, Expander };

    BasicInputsPage(EditorContext& context, Inputs inputs, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void relabel() override;
    // The message length of inputs 1-4 follows the expander flag.
    void spread(const ConfigImage& image) override;

    GridView* inputs() const { return view_; }

    // Inputs 1-4 only: the expander picture and the lamps of inputs 5-8 beside the grid, shown
    // while the expander is fitted.
    void showExpander(bool visible);
    ExpanderPicture* expanderPicture() const { return picture_; }
    LampWidget* expanderLamp(int index) const { return lamps_[static_cast<std::size_t>(index)]; }
    static constexpr int kExpanderLamps = 4;

private:
    using Model = RecordGridModel<BasicInputRow>;
    GridRecords<BasicInputRow> records();
    void setFields();
    void addExpanderDisplay();
    void nameExpanderDisplay();

    EditorContext& context_;
    Inputs which_;
    ModelLayout layout_;
    Model* model_;
    GridView* view_;
    QWidget* expander_ = nullptr;
    ExpanderPicture* picture_ = nullptr;
    std::array<LampWidget*, kExpanderLamps> lamps_{};
};

}  // namespace lumtar
