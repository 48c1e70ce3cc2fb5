#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStyle>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace lumtar {

// Every toolbar button and menu item of the main window, built from one table. Each command
// is an action named after its control; captions and hints come from the catalogue by that
// name. A command is disabled until some part of the program binds its behaviour; commands
// that the module link governs stay disabled after binding until the link enables them.
class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QMainWindow* window);

    QAction* action(std::string_view name) const;
    QMenu* menu(std::string_view name) const;
    QToolBar* toolBar() const { return toolBar_; }

    // Connects the command to its behaviour; false for a name outside the table or a command
    // that already has one.
    bool bind(std::string_view name, std::function<void()> handler);

private:
    void addMenu(QMainWindow* window, QMenu* parent, const char* name);
    void addCommand(QMainWindow* window, QMenu* parent, const char* name, QStyle::StandardPixmap icon,
                    const QList<QKeySequence>& keys, bool enableOnBind);

    QToolBar* toolBar_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    struct Command {
        QAction* action;
        bool enableOnBind;
        bool bound = false;
    };
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace lumtar
