/*
 * Binds the window's save and load commands to two handlers. Each runs through the file dialogs,
 * the kvx writer or reader, and the status bar. Saving takes the editors' image and the document
 * revision together before the dialog, and marks that revision saved only when the write succeeds.
 * Loading first asks whether pending changes may be dropped, reads straight into the document's
 * image, and then tells the model controller. The dialog object can be replaced, so tests can
 * answer without a modal window.
 */
#include "app/FileCommands.h"

#include <QFileInfo>

#include <filesystem>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/FileDialogs.h"
#include "app/ModelController.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/WindowConfigurationHost.h"
#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/KvxFile.h"

namespace lumtar {

namespace {

// The status-bar panel that shows file outcomes.
constexpr int kMessagePanel = 0;

}  // namespace

FileCommands::FileCommands(Tokno& window, WindowConfigurationHost& host)
    : QObject(&window), window_(window), host_(host), dialogs_(std::make_unique<FileDialogs>())
{
    CommandTable& commands = window_.commands();
    // Each command is bound under two names, a toolbar name and a menu name, and both reach the
    // same handler.
    for (const char* name : {"file_write", "Za1"})
        commands.bind(name, [this] { zapisplik(); });
    for (const char* name : {"file_read", "Wczytaj1"})
        commands.bind(name, [this] { odczytplik(); });
}

FileCommands::~FileCommands() = default;

void FileCommands::setDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    dialogs_ = std::move(dialogs);
}

QString FileCommands::filter() const
{
    return FileDialogs::qtFilter(uiText(window_.catalogue(), ids::kConfigFileFilter));
}

void FileCommands::zapisplik()
{
    // The image and the revision are taken together before the dialog runs, so markSaved() below
    // names the revision of exactly the image that is written.
    const ConfigImage image = host_.buttons_torecord();
    const std::uint64_t revision = window_.document().revision();
    const QString fileName =
        dialogs_->saveFile(&window_, {QString::fromLatin1(kDefaultFileName), filter(), QString::fromLatin1(kSuffix),
                                      otherText(window_.catalogue(), "savedialog.Title")});
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    const kvx::Result result = kvx::save(toPath(fileName), image);
    // A file that cannot be written is told, rather than passed over in silence.
    window_.status().setText(kMessagePanel, resultText(result));
    // Only a successful write clears the modified state.
    if (result.ok)
        window_.document().markSaved(revision);
}

void FileCommands::odczytplik()
{
    // If the user refuses, loading stops before any dialog appears.
    if (!window_.mayDiscardChanges())
        return;
    // A name is proposed only when that file is there: the dialog's Open button then works at once.
    const QString proposed = QFileInfo::exists(lastLoaded_) ? lastLoaded_ : QString();
    const QString fileName = dialogs_->openFile(
        &window_, {proposed, filter(), QString::fromLatin1(kSuffix), uiText(window_.catalogue(), ids::kOpenSettingsTitle)});
    if (fileName.isEmpty())
        return;
    // The name is remembered even when the load then fails, so the next dialog proposes it again.
    lastLoaded_ = fileName;

    // A refused file leaves the image as it was.
    const kvx::Result result = kvx::load(toPath(fileName), window_.document().image());
    if (!result.ok) {
        showFailure(result);
        return;
    }
    // The status shows the success text, a joining phrase, and the bare file name without its
    // folder.
    window_.status().setText(kMessagePanel, resultText(result) + uiText(window_.catalogue(), ids::kFileNameFollows) +
                                                QFileInfo(fileName).fileName());
    // The model controller is told only after the image holds the new file.
    window_.models().fileLoaded();
}

QString FileCommands::resultText(const kvx::Result& result) const
{
    return uiText(window_.catalogue(), kvx::describe(result));
}

void FileCommands::showFailure(const kvx::Result& result)
{
    // Failures flagged for a box get a modal error message; the others only replace the status
    // text.
    if (result.error_box)
        window_.prompter().message(&window_, Prompter::Icon::Error, uiText(window_.catalogue(), ids::kErrorTitle),
                                   resultText(result));
    else
        window_.status().setText(kMessagePanel, resultText(result));
}

}  // namespace lumtar
