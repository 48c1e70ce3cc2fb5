#pragma once

#include <QString>

#include <filesystem>

class QWidget;

namespace lumtar {

// The open and save dialogs of the window's file commands. The window keeps one object for
// them, so that the window tests choose files without a modal dialog.
class FileDialogs {
public:
    struct Request {
        QString fileName;       // proposed name, with or without a folder
        QString filter;         // in the dialog's own form, see qtFilter()
        QString defaultSuffix;  // added to a typed name without one
        QString title;          // the dialog's caption, in the active language
    };

    virtual ~FileDialogs() = default;

    // The chosen file, or an empty string when the dialog was cancelled.
    virtual QString openFile(QWidget* parent, const Request& request);
    virtual QString saveFile(QWidget* parent, const Request& request);

    // The catalogue writes filters as "text|pattern" pairs joined by "|"; the dialog wants
    // "text (pattern)" entries joined by ";;". A text that already ends with its pattern in
    // brackets is kept as it stands.
    static QString qtFilter(const QString& catalogueFilter);
};

// A chosen file's name as the core's file functions take it.
std::filesystem::path toPath(const QString& fileName);

}  // namespace lumtar
