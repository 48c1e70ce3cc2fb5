#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;
class QTableWidget;

namespace lumtar {

struct MenuEntry;

// The "Module" page, there before any configuration: the "Moduły" choice box (twelve models
// and OK) that starts a new configuration, beside a table of what each model offers.
class ModelChoicePage : public QWidget {
    Q_OBJECT
public:
    explicit ModelChoicePage(QWidget* parent = nullptr);

    QPushButton* okButton() const { return ok_; }
    QTableWidget* models() const { return models_; }
    // The entry whose radio button is checked.
    const MenuEntry* chosen() const;
    // Checks the radio button of the model and PS variant, when an entry has them.
    void showModel(int code, bool psVariant);
    // Checks the radio button at a position of the choice box (0-11).
    void check(int choiceIndex);

signals:
    // OK was pressed with this entry checked.
    void accepted(const MenuEntry& entry);

private:
    void fillModels();

    QButtonGroup* choice_;
    QPushButton* ok_;
    QTableWidget* models_;
};

}  // namespace lumtar
