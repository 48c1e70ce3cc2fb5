/*
 * Runs modal Qt file dialogs for opening and saving through one shared set-up. It also converts a
 * chosen name into a filesystem path and rewrites catalogue filters into Qt's filter form.
 */
#include "app/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace lumtar {

namespace {

QString run(QFileDialog& dialog, const FileDialogs::Request& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    // Any outcome other than Accepted, such as closing the dialog, counts as a cancel and yields
    // an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // If the list is empty, value(0) gives an empty string.
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString FileDialogs::openFile(QWidget* parent, const Request& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a single file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, request);
}

QString FileDialogs::saveFile(QWidget* parent, const Request& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog, request);
}

std::filesystem::path toPath(const QString& fileName)
{
    // QFile::encodeName gives the name in the local 8-bit file-name encoding before it becomes a
    // path.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString FileDialogs::qtFilter(const QString& catalogueFilter)
{
    const QStringList parts = catalogueFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Pairs are read two at a time, and a trailing text without a pattern is dropped. For example,
    // "Config|*.kvx;*.bak" becomes "Config (*.kvx *.bak)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        entries << (text.endsWith(bracketed) ? text : text + QLatin1Char(' ') + bracketed);
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace lumtar
