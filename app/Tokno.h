#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/StartupFiles.h"

namespace lumtar {

class Catalogue;
class CommandTable;
class ConfigDocument;
class FileCommands;
class LanguageMenu;
class LinkController;
class ModelController;
class PageArea;
class PortSelector;
class Prompter;
class StandardTexts;
class StatusPanels;
class TransferController;
class TranslationEngine;

// The main window. It owns the frame (menus, toolbar, port selector, pages, status bar), the
// start-up files and the language switching; the rest of the program plugs into it:
//  - commands().bind(name, handler) gives a toolbar button or menu item its behaviour;
//  - pages().addEditorPage(page) adds an editor page, pages().showConfiguration() shows them;
//  - status() writes the status panels and drives the gauge, prompter() asks and tells;
//  - setLinkShutdown(fn) registers how the module link ends when the window closes.
class Tokno : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        std::string data_dir;          // installed data folder, searched after the working and user folders
        QStringList manual_dirs;       // folders searched in order for the user manual's index.html
        std::optional<int> language;   // overrides the stored language when given
        QString port;                  // device to preselect in the port box
    };

    static constexpr int kClientWidth = 729;
    static constexpr int kClientHeight = 638;

    Tokno(Catalogue& catalogue, Prompter& prompter, const Options& options, QWidget* parent = nullptr);
    ~Tokno() override;

    Catalogue& catalogue() const { return catalogue_; }
    Prompter& prompter() const { return prompter_; }
    CommandTable& commands() const { return *commands_; }
    StatusPanels& status() const { return *status_; }
    PageArea& pages() const { return *pages_; }
    PortSelector& ports() const { return *ports_; }
    LanguageMenu& languages() const { return *languages_; }
    LinkController& link() const { return *link_; }
    const StartupFiles& startupFiles() const { return startup_; }
    ConfigDocument& document() const { return *document_; }
    ModelController& models() const { return *models_; }
    TransferController& transfers() const { return *transfers_; }
    FileCommands& files() const { return *files_; }

    // The Language menu's action: makes the language active, relabels the window and rebuilds
    // the editors' lists and headers (also when the language is the active one).
    void switchLanguage(int language);
    // Caption and About page follow the program version (a loaded file may name another).
    void setProgramVersion(const QString& version);
    // Before something replaces the configuration: true when it has no unsaved changes or the
    // user agrees to lose them.
    bool mayDiscardChanges();
    // Called on a confirmed close, before the language is stored.
    void setLinkShutdown(std::function<void()> shutdown);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void bindShellCommands();
    void showStartupReports();
    void fixClientArea();
    // What the window shows in the active language outside the catalogue's named controls.
    void relabelShell();
    void showAbout();

    Catalogue& catalogue_;
    Prompter& prompter_;
    StartupFiles startup_;
    CommandTable* commands_;
    LanguageMenu* languages_;
    PortSelector* ports_;
    PageArea* pages_;
    LinkController* link_;
    ConfigDocument* document_;
    ModelController* models_;
    TransferController* transfers_;
    FileCommands* files_;
    std::unique_ptr<StatusPanels> status_;
    std::unique_ptr<TranslationEngine> translation_;
    std::unique_ptr<StandardTexts> standardTexts_;
    std::function<void()> linkShutdown_;
    bool shown_ = false;
};

}  // namespace lumtar
