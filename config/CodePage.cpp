/*
 * Converts texts between bytes of a Windows single-byte code page and Unicode. The constructor
 * fills a 256-entry byte-to-character table with iconv, falling back to identity when iconv does
 * not know the code page, and builds a character-to-byte list sorted by character for binary
 * search. Decoding indexes the table and encoding searches the list, with "?" for characters the
 * code page lacks; the UTF-8 forms chain these with the UTF-8 helpers.
 */
#include "config/CodePage.h"

#include "base/Text.h"

#include <algorithm>
#include <iconv.h>

namespace lumtar {

namespace {

// Decodes one byte with iconv; nothing when the code page leaves it undefined.
std::optional<char32_t> decode_byte(iconv_t converter, std::uint8_t byte)
{
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* in_pointer = in;
    char* out_pointer = reinterpret_cast<char*>(out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    // Resets the converter's shift state, so each byte converts independently of the previous one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    // Only output of exactly one UTF-32 character counts; a byte giving none or several is treated
    // as undefined.
    if (sizeof out - out_left != 4)
        return std::nullopt;
    // Assembles the character from little-endian bytes, matching the UTF-32LE target.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

}  // namespace

CodePage::CodePage(int windows_number) : number_(windows_number)
{
    // Identity mapping, kept whole when iconv_open fails.
    for (int byte = 0; byte < 256; ++byte)
        table_[byte] = static_cast<char32_t>(byte);

    const std::string name = "CP" + std::to_string(windows_number);
    iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        valid_ = true;
        for (int byte = 0; byte < 256; ++byte)
            table_[byte] = decode_byte(converter, static_cast<std::uint8_t>(byte)).value_or(kReplacement);
        iconv_close(converter);
    }

    // Undefined bytes are left out, so U+FFFD has no byte and encodes as "?".
    for (int byte = 0; byte < 256; ++byte)
        if (table_[byte] != kReplacement)
            reverse_.emplace_back(table_[byte], static_cast<std::uint8_t>(byte));
    // Stable: of two bytes with the same character the lower one is found first.
    std::stable_sort(reverse_.begin(), reverse_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

const CodePage& CodePage::standard()
{
    // Built on the first call and shared afterwards.
    static const CodePage page(1250);
    return page;
}

std::optional<std::uint8_t> CodePage::from_unicode(char32_t character) const
{
    // Finds the first entry for the character, which after the stable sort holds the lowest byte.
    auto found = std::lower_bound(reverse_.begin(), reverse_.end(), character,
                                  [](const auto& entry, char32_t c) { return entry.first < c; });
    if (found == reverse_.end() || found->first != character)
        return std::nullopt;
    return found->second;
}

std::u32string CodePage::decode(std::string_view bytes) const
{
    std::u32string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.push_back(table_[static_cast<std::uint8_t>(byte)]);
    return text;
}

std::string CodePage::encode(std::u32string_view text) const
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t character : text)
        bytes.push_back(static_cast<char>(from_unicode(character).value_or('?')));
    return bytes;
}

std::string CodePage::to_utf8(std::string_view bytes) const
{
    return utf8_encode(decode(bytes));
}

std::string CodePage::from_utf8(std::string_view utf8) const
{
    return encode(utf8_decode(utf8));
}

}  // namespace lumtar
