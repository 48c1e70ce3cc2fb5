#pragma once

#include <vector>

#include "app/EditorPage.h"

class QFormLayout;
class QGridLayout;
class QGroupBox;

namespace lumtar {

class GridModel;
class GridView;

// An editor page made of grids, each in a group box named for its caption. The grids store
// every edit in the image as it is made; spreading shows the image again and gathering ends an
// edit still under way.
class GridPage : public EditorPage {
    Q_OBJECT
public:
    explicit GridPage(const char* name, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void gather() override;
    // A part that edits nothing (the module's live status), at a cell of the page's layout.
    void addSection(QWidget* section, int row, int column, int columnSpan = 1);

protected:
    // A grid named `name` in the group `group`, at a cell of the page's layout. Grids of one
    // group stand one below the other, or side by side.
    enum class Stack { Down, Across };
    GridView* addGrid(const char* group, const char* name, GridModel* model, int row, int column,
                      int columnSpan = 1, Stack stack = Stack::Down);
    QGroupBox* group(const char* name) const;
    // A group of plain controls, a label beside each, at a cell of the page's layout.
    QFormLayout* addForm(const char* group, int row, int column, int columnSpan = 1);

private:
    static constexpr int kRows = 16;  // layout rows a page uses; the one below takes spare room

    QGridLayout* layout_ = nullptr;
    std::vector<GridView*> views_;
};

}  // namespace lumtar
