#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QUrl;

namespace lumtar {

class Tokno;
class UrlOpener;

// The Help menu's outward commands: the user manual ("?" and Help > Help) and the maker's home
// page (Help > Home website), both handed to the desktop. A manual that cannot be found or a
// viewer that cannot be started is told in a box naming the file or address; the help
// commands stay enabled, because a manual installed later is found on the next try.
class HelpController : public QObject {
    Q_OBJECT
public:
    // The manual is the first "index.html" found in the folders, in their order.
    HelpController(Tokno& window, QStringList manualFolders);
    ~HelpController() override;

    void setOpener(std::unique_ptr<UrlOpener> opener);
    // The manual's first page, or an empty string when no folder holds it.
    QString manualIndex() const;

private:
    void openManual();
    void openHomePage();
    void open(const QUrl& url, const QString& shown);
    void tellError(int key, const QString& what);

    Tokno& window_;
    QStringList manualFolders_;
    std::unique_ptr<UrlOpener> opener_;
};

}  // namespace lumtar
