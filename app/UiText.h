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

}  // namespace lumtar
