/*
 * Builds the main window's toolbar, menus and actions from one constant table and lets other code
 * attach behaviour to a command by its object name. The constructor walks kItems in order. A menu
 * is registered under its name when created, so an item can only name a menu listed before it.
 * Commands start disabled and are recorded in commands_. bind connects one handler per name and
 * enables the action unless its item is marked StayDisabled.
 */
#include "app/CommandTable.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace lumtar {

namespace {

constexpr const char* kToolBar = "toolbar";
constexpr const char* kMenuBar = "menubar";

// Command makes a QAction, Menu a QMenu that later items can name as their place, and Separator a
// divider in the toolbar or a menu.
enum class Kind { Command, Menu, Separator };
// StayDisabled leaves the action disabled after bind, so something else must enable it later.
enum class OnBind { Enable, StayDisabled };

struct TableItem {
    Kind kind;
    const char* name;   // object name; nullptr for a separator
    const char* place;  // kToolBar, kMenuBar or the name of a menu above
    int key = 0;        // Qt::Key, 0 for none
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    OnBind onBind = OnBind::Enable;
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;  // the desktop's own key, beside `key`
};

// SP_CustomBase is not a standard pixmap, so it serves as the marker for no icon.
constexpr auto kNoIcon = QStyle::SP_CustomBase;

constexpr TableItem command(const char* name, const char* place, int key = 0, OnBind onBind = OnBind::Enable)
{
    return {Kind::Command, name, place, key, kNoIcon, onBind};
}

// A menu command with the desktop's standard key for it (Ctrl+O, Ctrl+S, ...).
constexpr TableItem standardCommand(const char* name, const char* place, QKeySequence::StandardKey standardKey)
{
    return {Kind::Command, name, place, 0, kNoIcon, OnBind::Enable, standardKey};
}

// Toolbar buttons carry an icon and no shortcut.
constexpr TableItem button(const char* name, QStyle::StandardPixmap icon, OnBind onBind = OnBind::Enable)
{
    return {Kind::Command, name, kToolBar, 0, icon, onBind};
}

constexpr TableItem menu(const char* name, const char* place)
{
    return {Kind::Menu, name, place};
}

constexpr TableItem separator(const char* place)
{
    return {Kind::Separator, nullptr, place};
}

// The toolbar, then the menus in the order they appear. The Language menu's items are built by
// LanguageMenu.
constexpr TableItem kItems[] = {
    button("file_read", QStyle::SP_DialogOpenButton),
    button("file_write", QStyle::SP_DialogSaveButton),
    separator(kToolBar),
    button("open_comm", QStyle::SP_ComputerIcon),
    separator(kToolBar),
    button("module_read", QStyle::SP_ArrowDown, OnBind::StayDisabled),
    button("module_write", QStyle::SP_ArrowUp, OnBind::StayDisabled),
    separator(kToolBar),
    button("air", QStyle::SP_DriveNetIcon, OnBind::StayDisabled),
    separator(kToolBar),
    button("Pomoc", QStyle::SP_MessageBoxQuestion),
    button("exit", QStyle::SP_DialogCloseButton),

    menu("Plik1", kMenuBar),
    standardCommand("Wczytaj1", "Plik1", QKeySequence::Open),
    standardCommand("Za1", "Plik1", QKeySequence::Save),
    menu("Nowy1", "Plik1"),
    command("Vexa201", "Nowy1", Qt::Key_F2),
    command("Vexa301", "Nowy1", Qt::Key_F3),
    command("Vexa401", "Nowy1", Qt::Key_F6),
    command("Vexa40PS1", "Nowy1", Qt::Key_F7),
    command("Vexa501", "Nowy1", Qt::Key_F8),
    command("Vexa50PS1", "Nowy1", Qt::Key_F9),
    command("Vexa40Gate1", "Nowy1"),
    command("Vexa40GatePS1", "Nowy1"),
    command("Vexa40PLUS1", "Nowy1"),
    command("Vexa40PLUS1PS", "Nowy1"),
    command("Vexa35p", "Nowy1"),
    command("Vexa35PS1", "Nowy1"),
    separator("Plik1"),
    command("Wyjcie1", "Plik1"),

    menu("Modul1", kMenuBar),
    command("OtwarcieportuCOM1", "Modul1"),
    separator("Modul1"),
    command("Odczytmenu", "Modul1", Qt::Key_F4, OnBind::StayDisabled),
    command("Zapismenu", "Modul1", Qt::Key_F5, OnBind::StayDisabled),
    separator("Modul1"),
    menu("Brask1", "Modul1"),
    command("Dodaj1", "Brask1"),
    command("Usu1", "Brask1"),
    menu("Dunar1", "Modul1"),
    command("Dodaj2", "Dunar1"),
    command("Usu2", "Dunar1"),
    menu("Pixor1", "Modul1"),
    command("Dodaj", "Pixor1"),
    command("usun", "Pixor1"),
    menu("Panel1", "Modul1"),
    command("dodajlcd", "Panel1"),
    command("Usu3", "Panel1"),

    menu("Jezyk1", kMenuBar),

    menu("Pomocmenu", kMenuBar),
    command("Pomoc1", "Pomocmenu"),
    command("Info2", "Pomocmenu"),
    separator("Pomocmenu"),
    command("Oprogramie1", "Pomocmenu"),
};

// The item's own key comes first, then every platform binding for its standard key. An item with
// only Qt::Key_F2 yields the single sequence F2; an item with neither yields an empty list, which
// leaves the action without shortcuts.
QList<QKeySequence> keysOf(const TableItem& item)
{
    QList<QKeySequence> keys;
    if (item.key != 0)
        keys.push_back(QKeySequence(item.key));
    if (item.standardKey != QKeySequence::UnknownKey)
        keys += QKeySequence::keyBindings(item.standardKey);
    return keys;
}

}  // namespace

CommandTable::CommandTable(QMainWindow* window) : QObject(window), toolBar_(new QToolBar(window))
{
    toolBar_->setObjectName("ToolBar1");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize({24, 24});
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    window->addToolBar(Qt::TopToolBarArea, toolBar_);

    for (const auto& item : kItems) {
        // Places are compared by content as string_view. A place that is neither the toolbar nor
        // the menu bar must name a menu already built, or menus_.at throws std::out_of_range.
        const std::string_view place = item.place;
        QMenu* parent = place == kToolBar || place == kMenuBar ? nullptr : menus_.at(item.place);
        switch (item.kind) {
        case Kind::Separator:
            if (parent)
                parent->addSeparator();
            else
                toolBar_->addSeparator();
            break;
        case Kind::Menu:
            addMenu(window, parent, item.name);
            break;
        case Kind::Command:
            addCommand(window, parent, item.name, item.icon, keysOf(item), item.onBind == OnBind::Enable);
            break;
        }
    }
}

void CommandTable::addMenu(QMainWindow* window, QMenu* parent, const char* name)
{
    // Created with an empty title; the object name is the only key for finding and captioning it
    // afterwards.
    QMenu* menu = parent ? parent->addMenu(QString()) : window->menuBar()->addMenu(QString());
    menu->setObjectName(name);
    // emplace keeps the first menu if a name is repeated.
    menus_.emplace(name, menu);
}

void CommandTable::addCommand(QMainWindow* window, QMenu* parent, const char* name, QStyle::StandardPixmap icon,
                              const QList<QKeySequence>& keys, bool enableOnBind)
{
    // Parented to the window, so the action lives as long as the window does; it starts disabled
    // whatever its item says.
    auto* action = new QAction(window);
    action->setObjectName(name);
    action->setEnabled(false);
    if (icon != kNoIcon)
        action->setIcon(QApplication::style()->standardIcon(icon));
    action->setShortcuts(keys);
    if (parent)
        parent->addAction(action);
    else
        toolBar_->addAction(action);
    // With a repeated name the first entry stays in the map; the later action is still added to
    // its menu but cannot be reached by action or bind.
    commands_.emplace(name, Command{action, enableOnBind});
}

// Returns nullptr for a name outside the table, so a caller that dereferences the result needs a
// name that is in it.
QAction* CommandTable::action(std::string_view name) const
{
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second.action;
}

QMenu* CommandTable::menu(std::string_view name) const
{
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

bool CommandTable::bind(std::string_view name, std::function<void()> handler)
{
    const auto found = commands_.find(name);
    // A second bind for the same name is refused, so each action gets at most one handler from
    // here.
    if (found == commands_.end() || found->second.bound)
        return false;
    Command& command = found->second;
    command.bound = true;
    // The handler is moved into the lambda; with this table as context, the connection ends when
    // the table is destroyed.
    connect(command.action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    if (command.enableOnBind)
        command.action->setEnabled(true);
    return true;
}

}  // namespace lumtar
