#pragma once

#include <map>
#include <vector>

#include "app/editors/GridPage.h"
#include "app/editors/ValueForm.h"
#include "config/ModelLayout.h"
#include "config/OptionSettings.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace lumtar {

class EditorContext;

// The options page: the SIM PIN, the test transmission, general options, times, CLIP and
// incoming calls, the failure messages, and the groups a model adds (communication, tamper
// and mains, notification repeat). Every control edits the image through the core's option
// rules.
class OptionsPage : public GridPage {
    Q_OBJECT
public:
    explicit OptionsPage(EditorContext& context, QWidget* parent = nullptr);

    void applyLayout(const ModelLayout& layout) override;
    void spread(const ConfigImage& image) override;
    void relabel() override;

    QLineEdit* simPin() const { return pin_; }
    QGroupBox* communication() const;
    QGroupBox* tamperAndMains() const;
    QGroupBox* notifyRepeat() const;
    // The control of an option by name, for the window tests.
    QWidget* control(const char* name) const;

private:
    using Form = ValueForm<OptionValues>;
    void buildTest();
    void buildGeneral();
    void buildTimes();
    void buildCalls();
    void buildModelGroups();
    void fillLists();
    void disable(const std::vector<ControlGroup>& groups);

    EditorContext& context_;
    Form* form_;
    QLineEdit* pin_ = nullptr;
    QComboBox* schedule_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* incoming_ = nullptr;
    int incomingPhones_ = 8;
    std::multimap<ControlGroup, QWidget*> groups_;
};

}  // namespace lumtar
