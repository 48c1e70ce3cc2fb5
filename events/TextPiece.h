#pragma once

#include <string>
#include <string_view>

namespace lumtar {

class Catalogue;

// A piece of an event text: a catalogue key, or a fixed literal when the key is negative (an
// empty literal is an empty text).
struct TextPiece {
    int key = -1;
    std::string_view literal;

    std::string text(const Catalogue& catalogue) const;
};

constexpr TextPiece key(int ids)
{
    return {ids, {}};
}

constexpr TextPiece literal(std::string_view text)
{
    return {-1, text};
}

}  // namespace lumtar
