#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace lumtar {

class FileDialogs;
class Tokno;
class WindowConfigurationHost;

namespace kvx {
struct Result;
}

// The File commands that save the configuration to a file and load it again: the toolbar
// buttons `file_write` and `file_read` and the menu items `Za1` and `Wczytaj1`, with their
// dialogs and the outcome in the status bar.
class FileCommands : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultFileName = "config.kvx";
    static constexpr const char* kSuffix = "kvx";

    FileCommands(Tokno& window, WindowConfigurationHost& host);
    ~FileCommands() override;

    // The tests choose files through their own dialogs.
    void setDialogs(std::unique_ptr<FileDialogs> dialogs);
    // The window's file dialogs, for the other pages that save files.
    FileDialogs& dialogs() const { return *dialogs_; }

    // Save: gathers the editors, asks for a file and writes it whole or not at all.
    void zapisplik();
    // Load: asks for a file (proposing the last one) and takes it over unless it is refused.
    void odczytplik();

private:
    QString filter() const;
    QString resultText(const kvx::Result& result) const;
    void showFailure(const kvx::Result& result);

    Tokno& window_;
    WindowConfigurationHost& host_;
    std::unique_ptr<FileDialogs> dialogs_;
    QString lastLoaded_ = QString::fromLatin1(kDefaultFileName);
};

}  // namespace lumtar
