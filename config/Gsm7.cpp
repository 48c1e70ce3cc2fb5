/*
 * Converts configuration texts to and from the GSM 7-bit alphabet and its packed form. pack_text
 * sends each code-page byte to Unicode, then to a septet by table lookup, and packs the septets
 * seven bits apiece. unpack_text takes the septets out, maps them back through the same table and
 * encodes through the code page. The read-only table is the only state, so lookups in both
 * directions stay consistent.
 */
#include "config/Gsm7.h"

#include <algorithm>
#include <array>

#include "config/CodePage.h"

namespace lumtar {

namespace {

// ISO 8859-1 form of each septet; "?" where there is none.
constexpr std::array<char32_t, 128> kAlphabet = {
    U'@',    0xA3,  U'$',  0xA5,  0xE8,  0xE9,  0xF9,  0xEC,  0xF2,  0xC7,  U'\n', 0xD8,  0xF8,  U'\r', 0xC5,  0xE5,
    U'?',    U'_',  U'?',  U'?',  U'?',  U'?',  U'?',  U'?',  U'?',  U'?',  U'?',  U'?',  0xC6,  0xE6,  0xDF,  0xC9,
    U' ',    U'!',  U'"',  U'#',  0xA4,  U'%',  U'&',  U'\'', U'(',  U')',  U'*',  U'+',  U',',  U'-',  U'.',  U'/',
    U'0',    U'1',  U'2',  U'3',  U'4',  U'5',  U'6',  U'7',  U'8',  U'9',  U':',  U';',  U'<',  U'=',  U'>',  U'?',
    0xA1,    U'A',  U'B',  U'C',  U'D',  U'E',  U'F',  U'G',  U'H',  U'I',  U'J',  U'K',  U'L',  U'M',  U'N',  U'O',
    U'P',    U'Q',  U'R',  U'S',  U'T',  U'U',  U'V',  U'W',  U'X',  U'Y',  U'Z',  0xC4,  0xD6,  0xD1,  0xDC,  0xA7,
    0xBF,    U'a',  U'b',  U'c',  U'd',  U'e',  U'f',  U'g',  U'h',  U'i',  U'j',  U'k',  U'l',  U'm',  U'n',  U'o',
    U'p',    U'q',  U'r',  U's',  U't',  U'u',  U'v',  U'w',  U'x',  U'y',  U'z',  0xE4,  0xF6,  0xF1,  0xFC,  0xE0,
};

}  // namespace

namespace gsm7 {

std::uint8_t septet(char32_t character)
{
    // This is handled apart because the table holds "?" at many positions and find would return
    // the first of them, index 16, instead of 63.
    if (character == U'?')
        return kUnknownSeptet;
    // The search is linear over 128 entries, and the first match wins.
    const auto* found = std::find(kAlphabet.begin(), kAlphabet.end(), character);
    return found == kAlphabet.end() ? kUnknownSeptet : static_cast<std::uint8_t>(found - kAlphabet.begin());
}

char32_t character(std::uint8_t septet)
{
    // The mask keeps any byte inside the 128 entries.
    return kAlphabet[septet & 0x7F];
}

std::vector<std::uint8_t> pack(std::span<const std::uint8_t> septets)
{
    // The vector is zero-filled so each septet can be OR-ed in; 10 septets need (70 + 7) / 8 = 9
    // bytes.
    std::vector<std::uint8_t> out(packed_size(septets.size()), 0);
    std::size_t bit = 0;
    for (std::uint8_t value : septets) {
        const unsigned v = value & 0x7Fu;
        const std::size_t index = bit / 8;
        const unsigned shift = bit % 8;
        out[index] = static_cast<std::uint8_t>(out[index] | v << shift);
        // At shift 0 or 1 the septet fits in one byte. From shift 2 up its top bits go to the next
        // byte. For example, the second septet starts at bit 7, with its low bit in byte 0 and six
        // bits in byte 1.
        if (shift > 1)
            out[index + 1] = static_cast<std::uint8_t>(out[index + 1] | v >> (8 - shift));
        bit += 7;
    }
    return out;
}

std::vector<std::uint8_t> unpack(std::span<const std::uint8_t> packed, std::size_t take,
                                 std::size_t max_septets)
{
    const std::size_t bytes = std::min(take, packed.size());
    // Nine bytes give 72 / 7 = 10 septets, and max_septets can only lower that count.
    const std::size_t count = std::min(bytes * 8 / 7, max_septets);
    std::vector<std::uint8_t> septets;
    septets.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t bit = n * 7;
        const std::size_t index = bit / 8;
        const unsigned shift = bit % 8;
        unsigned value = packed[index] >> shift;
        // Since n stays below floor(8 * bytes / 7), septet n ends inside the taken bytes, so index
        // + 1 exists whenever a septet spills over.
        if (shift > 1)
            value |= static_cast<unsigned>(packed[index + 1]) << (8 - shift);
        septets.push_back(static_cast<std::uint8_t>(value & 0x7F));
    }
    return septets;
}

}  // namespace gsm7

PackedText pack_text(std::string_view plain, std::size_t max_characters, const CodePage& page)
{
    // find gives npos when there is no zero, so the min then cuts to max_characters.
    plain = plain.substr(0, std::min(plain.find('\0'), max_characters));
    std::vector<std::uint8_t> septets;
    septets.reserve(plain.size());
    for (char byte : plain)
        septets.push_back(gsm7::septet(page.to_unicode(static_cast<std::uint8_t>(byte))));
    // The character count is the septet count, one per code-page byte kept.
    return {gsm7::pack(septets), septets.size()};
}

std::string unpack_text(std::span<const std::uint8_t> packed, std::size_t take,
                        std::size_t max_characters, const CodePage& page)
{
    std::u32string text;
    for (std::uint8_t value : gsm7::unpack(packed, take, max_characters))
        text.push_back(gsm7::character(value));
    // Characters the table holds as "?" reach encode as "?", so they cannot be told apart from a
    // typed "?".
    return page.encode(text);
}

}  // namespace lumtar
