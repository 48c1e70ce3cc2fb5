#pragma once

#include <QString>

#include <string>

namespace lumtar {

class Catalogue;
class Message;

// Catalogue texts are UTF-8; these turn them into the window's strings in the active language.
QString uiText(const Catalogue& catalogue, int ids);
QString uiText(const Catalogue& catalogue, const Message& message);
QString fromUtf8(const std::string& text);
// An entry of the catalogue's "other" section ("OpenDialog1.Title", ...) in the active language.
QString otherText(const Catalogue& catalogue, const char* key);

}  // namespace lumtar
