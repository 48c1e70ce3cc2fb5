/*
 * Binds the window's help commands to opening the manual's first page or the home address through
 * a UrlOpener, and reports failures in an error box. The constructor binds the commands.
 * openManual asks manualIndex for the first folder holding the index, then open() hands the URL to
 * the opener. On failure, tellError puts the catalogue text in front of the path or address.
 * setOpener swaps the opener; open() calls through it without a null check.
 */
#include "app/HelpController.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/CommandTable.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/UrlOpener.h"
#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr const char* kManualIndex = "index.html";

QString indexIn(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kManualIndex));
}

}  // namespace

HelpController::HelpController(Tokno& window, QStringList manualFolders)
    : QObject(&window), window_(window), manualFolders_(std::move(manualFolders)),
      opener_(std::make_unique<UrlOpener>())
{
    // Both command names run the same lookup, so each press searches the folders again, and a
    // manual installed later is found.
    for (const char* command : {"Pomoc", "Pomoc1"})
        window_.commands().bind(command, [this] { openManual(); });
    // A build without a home page has nothing to open: the command stays disabled.
    if (!QStringLiteral(LUMTAR_HOME_URL).isEmpty())
        window_.commands().bind("Info2", [this] { openHomePage(); });
}

HelpController::~HelpController() = default;

void HelpController::setOpener(std::unique_ptr<UrlOpener> opener)
{
    opener_ = std::move(opener);
}

QString HelpController::manualIndex() const
{
    // The first folder whose index.html is a regular file wins. A directory named index.html fails
    // isFile and is passed over. Example: folders {a, b} with only b/index.html gives the absolute
    // path of b/index.html.
    for (const QString& folder : manualFolders_)
        if (QFileInfo(indexIn(folder)).isFile())
            return QFileInfo(indexIn(folder)).absoluteFilePath();
    return {};
}

void HelpController::openManual()
{
    const QString index = manualIndex();
    if (index.isEmpty()) {
        // Every path tried goes into the message, in folder order, joined by ", ". With no folders
        // the list is empty and only the catalogue text shows.
        QStringList looked;
        for (const QString& folder : manualFolders_)
            looked << QDir::toNativeSeparators(indexIn(folder));
        tellError(ids::kManualMissing, looked.join(QStringLiteral(", ")));
        return;
    }
    open(QUrl::fromLocalFile(index), QDir::toNativeSeparators(index));
}

void HelpController::openHomePage()
{
    const QString address = QStringLiteral(LUMTAR_HOME_URL);
    open(QUrl(address), address);
}

void HelpController::open(const QUrl& url, const QString& shown)
{
    // The box shows the native path or the raw address, not the URL form.
    if (!opener_->open(url))
        tellError(ids::kCannotOpenViewer, shown);
}

void HelpController::tellError(int key, const QString& what)
{
    const Catalogue& catalogue = window_.catalogue();
    // The key's text and what are joined directly, with no separator added here.
    window_.prompter().message(&window_, Prompter::Icon::Error, uiText(catalogue, ids::kErrorTitle),
                               uiText(catalogue, key) + what);
}

}  // namespace lumtar
