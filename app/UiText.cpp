/*
 * Turns the catalogue's UTF-8 std::string texts into QStrings: by text id, from a rendered
 * message, or from the "other" section in the active language.
 */
#include "app/UiText.h"

#include "base/Catalogue.h"
#include "base/Message.h"

namespace lumtar {

QString fromUtf8(const std::string& text)
{
    // Passing the size converts exactly the string's bytes.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString uiText(const Catalogue& catalogue, int ids)
{
    return fromUtf8(catalogue.text(ids));
}

QString otherText(const Catalogue& catalogue, const char* key)
{
    return fromUtf8(catalogue.entry(Catalogue::Section::Other, key, catalogue.language()));
}

QString uiText(const Catalogue& catalogue, const Message& message)
{
    return fromUtf8(message.render(catalogue));
}

}  // namespace lumtar
