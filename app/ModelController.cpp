/*
 * Ties the model choice to the configuration document and the editor pages. A new configuration
 * starts from a File > New entry or from OK on the choice page, and a detected module or a loaded
 * file also moves the window to the configuration pages. Each of these paths lays out the editor
 * pages for the image's model. The document's changed signal refills the editors from the image,
 * its gathering signal has them write back, and their edits mark the document as edited. Every
 * path ends by emitting changed, so the editors show the image as it now stands.
 */
#include "app/ModelController.h"

#include <QSettings>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/EditorPages.h"
#include "app/ModelChoicePage.h"
#include "app/PageArea.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "config/ModelLayout.h"
#include "config/ModelSetup.h"
#include "config/ModuleIdentification.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "base/SessionInfo.h"

namespace lumtar {

namespace {

// Status panel indices: the model name goes to panel 1 and messages go to panel 0.
constexpr int kModelStatusPanel = 1;
constexpr int kMessagePanel = 0;

}  // namespace

ModelController::ModelController(Tokno& window, ConfigDocument& document)
    : QObject(&window),
      window_(window),
      document_(document),
      editors_(new EditorPages(window.pages(), document, window.catalogue(), window.prompter(), window.startupFiles(),
                               *new QSettings(this))),
      choice_(new ModelChoicePage)
{
    window.pages().addStartPage(choice_);
    connect(choice_, &ModelChoicePage::accepted, this, &ModelController::chooseModelEntry);
    connect(&document_, &ConfigDocument::changed, this, [this] { editors_->spread(document_.image()); });
    connect(&document_, &ConfigDocument::gathering, editors_, &EditorPages::gather);
    connect(editors_, &EditorPages::edited, &document_, &ConfigDocument::markEdited);
    connect(&document_, &ConfigDocument::replaced, this, &ModelController::fileLoaded);
    bindMenu();
}

void ModelController::bindMenu()
{
    // The lambda keeps a reference to the entry, so the list returned by menu_entries must outlive
    // these bindings.
    for (const MenuEntry& entry : menu_entries())
        window_.commands().bind(entry.form_name, [this, &entry] { chooseMenuEntry(entry); });
}

void ModelController::chooseMenuEntry(const MenuEntry& entry)
{
    // If the user keeps the unsaved changes, the image is left as it is and nothing else happens.
    if (!window_.mayDiscardChanges())
        return;
    choose_menu_entry(document_.image(), entry, &document_.detectionFlags());
    startConfiguration();
}

void ModelController::chooseModelEntry(const MenuEntry& entry)
{
    if (!window_.mayDiscardChanges())
        return;
    choose_model_entry(document_.image(), entry, &document_.detectionFlags());
    startConfiguration();
}

void ModelController::startConfiguration()
{
    document_.setStarted();
    window_.pages().showConfiguration();
    applyModelLayout();
    showModelName();
    window_.status().setText(kMessagePanel, QString());
    // The changed signal goes out before markSaved, so the freshly set-up image ends up counted as
    // saved rather than edited.
    emit document_.changed();
    document_.markSaved();
}

void ModelController::moduleDetected(const SessionInfo& session)
{
    ConfigImage& image = document_.image();
    const int code = session.identity.model_code;
    // A configuration prepared for another model stays that model's (a write into this module
    // is refused); otherwise the image takes what the module tells about itself. Only a module
    // met before any configuration was started runs its model's initialiser: one loaded from
    // a file is never reset to defaults.
    if (!document_.started() || image.model_code() == code) {
        adopt_module(image, session, document_.started() ? nullptr : &document_.detectionFlags());
        document_.setStarted();
    }

    window_.pages().showConfiguration();
    applyModelLayout();
    // The power-supply page is shown only for a session that reports a power supply that is
    // connected.
    editors_->setPageVisible(EditorPages::Page::PowerSupply,
                             session.power_supply.has_value() && session.power_supply->connected());
    editors_->setSessionActive(true);
    // The choice box follows the image's model, which stays the earlier one when the module
    // reports a different code.
    choice_->showModel(image.model_code(), image.ps_variant());
    emit document_.changed();
}

void ModelController::sessionEnded()
{
    editors_->setSessionActive(false);
}

void ModelController::fileLoaded()
{
    document_.setStarted();
    window_.pages().showConfiguration();
    applyModelLayout();
    showModelName();
    emit document_.changed();
    document_.markSaved();
}

void ModelController::languageSwitched()
{
    editors_->relabel();
}

void ModelController::applyModelLayout()
{
    const ConfigImage& image = document_.image();
    editors_->applyLayout(model_layout(image));
    editors_->showAccessoryPages(image);
}

void ModelController::showModelName()
{
    const ConfigImage& image = document_.image();
    // Panel 1 shows the catalogue text for ids::kHard followed by the model's name.
    window_.status().setText(kModelStatusPanel,
                             uiText(window_.catalogue(), ids::kHard) + fromUtf8(std::string(model_info(image.model_code()).name)));
    choice_->showModel(image.model_code(), image.ps_variant());
}

}  // namespace lumtar
