/*
 * Connects the Module menu's accessory commands and the keypad page's transfer buttons to the
 * configuration. Each table entry binds a command name to apply with a fixed accessory and action.
 * apply first has the editors write their pending values into the image, asks apply_accessory for
 * the outcome and shows any message in the status bar. Only when the image changed does it update
 * which pages show, relabel them, announce the change and mark the document edited.
 */
#include "app/AccessoryController.h"

#include <QPushButton>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/EditorPages.h"
#include "app/ModelController.h"
#include "app/StatusPanels.h"
#include "app/TransferController.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/editors/KeypadPage.h"
#include "config/ConfigImage.h"

namespace lumtar {

namespace {

constexpr int kMessagePanel = 0;

struct AccessoryEntry {
    const char* name;
    Accessory accessory;
    AccessoryAction action;
};

// Pairs each command name from the CommandTable with what it does; bind's result is ignored, so a
// name missing from that table leaves its entry unbound.
constexpr AccessoryEntry kEntries[] = {
    {"Dodaj1", Accessory::Expander, AccessoryAction::Add},  {"Usu1", Accessory::Expander, AccessoryAction::Delete},
    {"Dodaj2", Accessory::PowerSupply, AccessoryAction::Add}, {"Usu2", Accessory::PowerSupply, AccessoryAction::Delete},
    {"Dodaj", Accessory::Mms, AccessoryAction::Add},        {"usun", Accessory::Mms, AccessoryAction::Delete},
    {"dodajlcd", Accessory::Keypad, AccessoryAction::Add},  {"Usu3", Accessory::Keypad, AccessoryAction::Delete},
};

EditorPages::Page pageOf(Accessory accessory)
{
    switch (accessory) {
    case Accessory::Expander:
        return EditorPages::Page::Expander;
    case Accessory::PowerSupply:
        return EditorPages::Page::PowerSupply;
    case Accessory::Mms:
        return EditorPages::Page::Camera;
    case Accessory::Keypad:
        return EditorPages::Page::Keypad;
    }
    // Reached only by a value outside the four accessories handled above.
    return EditorPages::Page::Phones;
}

}  // namespace

AccessoryController::AccessoryController(Tokno& window) : QObject(&window), window_(window)
{
    for (const AccessoryEntry& entry : kEntries)
        window_.commands().bind(entry.name, [this, entry] { apply(entry.accessory, entry.action); });
    KeypadPage* keypad = window_.models().editors().keypad();
    connect(keypad, &KeypadPage::saveRequested, this, [this] { window_.transfers().queueKeypadWrites(); });
    connect(keypad, &KeypadPage::readRequested, this, [this] { window_.transfers().queueKeypadReads(); });
}

void AccessoryController::apply(Accessory accessory, AccessoryAction action)
{
    ConfigDocument& document = window_.document();
    // Gathered first so apply_accessory works on an image that holds what the editors currently
    // show.
    document.gatherEditors();
    const AccessoryOutcome outcome = apply_accessory(document.image(), accessory, action);
    if (outcome.message)
        window_.status().setText(kMessagePanel, uiText(window_.catalogue(), *outcome.message));
    if (!outcome.changed)
        return;
    EditorPages& editors = window_.models().editors();
    editors.showAccessoryPages(document.image());
    // The expander changes how long the messages of inputs 1-4 may be; a keypad display adds
    // input rows.
    editors.relabel();
    // changed is emitted before markEdited, so listeners see the new contents before
    // modifiedChanged can fire.
    emit document.changed();
    document.markEdited();
    // Only an outcome that asks for it switches to the accessory's page; activate also makes that
    // tab visible.
    if (outcome.activate_page)
        editors.activate(pageOf(accessory));
}

}  // namespace lumtar
