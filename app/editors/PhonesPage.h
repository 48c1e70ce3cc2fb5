#pragma once

#include "app/editors/GridPage.h"
#include "app/grid/RecordGridModel.h"

class QLineEdit;
class QListWidget;

namespace lumtar {

class EditorContext;
class SmsCentreFile;

// The phone grid `telefony` (4, 8 or 30 rows by model) and the SMS centre: the edit
// `smscenter` and the list of known centres `centrum`, whose entry puts its number into the edit.
class PhonesPage : public GridPage {
    Q_OBJECT
public:
    PhonesPage(EditorContext& context, const SmsCentreFile& centres, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* phones() const { return phones_; }
    QLineEdit* smsCentre() const { return smsCentre_; }
    QListWidget* centres() const { return centres_; }

private:
    struct PhoneCell {
        std::string number;
    };
    using Model = RecordGridModel<PhoneCell>;
    void setFields();
    void pickCentre(int item);

    EditorContext& context_;
    const SmsCentreFile& centreFile_;
    Model* model_;
    GridView* phones_;
    QLineEdit* smsCentre_;
    QListWidget* centres_;
};

}  // namespace lumtar
