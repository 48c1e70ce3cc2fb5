#include "app/EditMask.h"

namespace lumtar {

namespace {

struct MaskCharacter {
    char classic;
    char qt;
};

constexpr MaskCharacter kMaskCharacters[] = {
    {'0', '9'}, {'9', '0'}, {'L', 'A'}, {'l', 'a'}, {'A', 'N'}, {'a', 'n'}, {'C', 'X'}, {'c', 'x'},
    {'#', '#'}, {'>', '>'}, {'<', '<'},
};

// Characters with a meaning of their own in a QLineEdit mask.
constexpr std::string_view kQtSpecial = "AaNnXx90Dd#HhBb><![]{}\\;";

}  // namespace

QString qtInputMask(std::string_view editMask)
{
    const auto firstSeparator = editMask.find(';');
    const std::string_view mask = editMask.substr(0, firstSeparator);
    const auto lastSeparator = editMask.rfind(';');
    const bool hasBlank = firstSeparator != std::string_view::npos && lastSeparator != firstSeparator &&
                          lastSeparator + 1 < editMask.size();

    QString result;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        // "!" only says how blanks are kept; a QLineEdit has no such choice.
        if (c == '!')
            continue;
        // "<>" ends case conversion; a backslash makes the next character a literal.
        if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            result += QLatin1Char('!');
            ++i;
            continue;
        }
        const bool escaped = c == '\\' && i + 1 < mask.size();
        if (escaped)
            c = mask[++i];
        bool mapped = false;
        for (const auto& entry : kMaskCharacters)
            if (!escaped && entry.classic == c) {
                result += QLatin1Char(entry.qt);
                mapped = true;
                break;
            }
        if (mapped)
            continue;
        if (kQtSpecial.find(c) != std::string_view::npos)
            result += QLatin1Char('\\');
        result += QLatin1Char(c);
    }
    if (result.isEmpty())
        return result;
    if (hasBlank) {
        result += QLatin1Char(';');
        result += QLatin1Char(editMask[lastSeparator + 1]);
    }
    return result;
}

}  // namespace lumtar
