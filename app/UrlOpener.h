#pragma once

class QUrl;

namespace lumtar {

// Hands a file or a web address to the desktop's viewer or browser. The window keeps one
// object for it, so that the window tests see what would open without starting anything.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // False when no program could be started for it.
    virtual bool open(const QUrl& url);
};

}  // namespace lumtar
