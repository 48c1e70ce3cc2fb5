#pragma once

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"
#include "config/KeypadGrids.h"

class QPushButton;

namespace lumtar {

class EditorContext;

// The keypad display page (`lcdtab`, model 5): the option grid `lcdopcje` with a column per
// panel, the chime grids `lcdgong` (outputs) and `lcdgongwe` (inputs) and the light grid
// `lcdswiatlo` with a row per panel, and the name grid `lcdnazwy` that both panels share.
// "Save settings" and "Read settings" ask for the panels' own transfers.
class KeypadPage : public GridPage {
    Q_OBJECT
public:
    explicit KeypadPage(EditorContext& context, QWidget* parent = nullptr);

    void relabel() override;

    GridView* options() const { return options_; }
    GridView* names() const { return names_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* readButton() const { return read_; }

    // A panel of the option, chime and light grids, or a row of the name grid.
    using Slot = ValueSlot<KeypadValues>;

signals:
    void saveRequested();
    void readRequested();

private:
    using Model = RecordGridModel<Slot>;
    GridRecords<Slot> slotRecords(int count);
    void setFields();

    EditorContext& context_;
    Model* optionModel_;
    Model* chimeOutputModel_;
    Model* chimeInputModel_;
    Model* lightModel_;
    Model* nameModel_;
    GridView* options_ = nullptr;
    GridView* names_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* read_ = nullptr;
};

}  // namespace lumtar
