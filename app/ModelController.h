#pragma once

#include <QObject>

namespace lumtar {

class ConfigDocument;
class EditorPages;
class ModelChoicePage;
class Tokno;
struct MenuEntry;
struct SessionInfo;

// The module model on the window: the File > New entries and the "Moduły" choice box that
// start a new configuration, the model set-up when a module is detected or a file is loaded,
// the page layout that follows the model, and the model name in status panel 1.
class ModelController : public QObject {
    Q_OBJECT
public:
    ModelController(Tokno& window, ConfigDocument& document);

    EditorPages& editors() const { return *editors_; }
    ModelChoicePage& choicePage() const { return *choice_; }

    // File > New: the entry's PS variant byte and input count, the model's initialiser.
    void chooseMenuEntry(const MenuEntry& entry);
    // The choice box: as the menu entry, but the extended input count stays.
    void chooseModelEntry(const MenuEntry& entry);

    // On the UI thread when a session opens, after the session's status texts: the model code,
    // PS variant byte, identity, input expander and accessories of the module go into the
    // image; the model's initialiser runs on its first detection; then the layout of the
    // detected model. The status panels keep what the session showed.
    void moduleDetected(const SessionInfo& session);
    // When the session ends: the live-status page stops working.
    void sessionEnded();
    // After a file has been read into the image: the layout of its model without a reset of
    // the image, its model name in panel 1.
    void fileLoaded();
    // After a language switch: the editors' lists and headers in the new language.
    void languageSwitched();

private:
    void bindMenu();
    void startConfiguration();
    void applyModelLayout();
    void showModelName();

    Tokno& window_;
    ConfigDocument& document_;
    EditorPages* editors_;
    ModelChoicePage* choice_;
};

}  // namespace lumtar
