/*
 * Returns QDesktopServices::openUrl's own success result.
 */
#include "app/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace lumtar {

bool UrlOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace lumtar
