/*
 * Converts between UTF-8 and UTF-32, checks UTF-8 validity, and formats bytes and numbers for
 * display. Encoding and decoding are lenient: out-of-range values, surrogates and malformed
 * sequences become kReplacementCharacter, so no text is refused. is_valid_utf8 is strict and gives
 * false for a single bad sequence. format_numbers fills "%d" markers from a list of numbers
 * without variadic arguments.
 */
#include "base/Text.h"

namespace lumtar {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are refused).
std::size_t utf8_sequence_length(std::string_view text)
{
    // Callers pass non-empty text, so byte(0) is in range; later bytes are read only after the
    // size check below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // These bounds apply to the second byte only: E0 needs at least A0 and F0 at least 90 to
    // refuse overlong forms, ED stops at 9F to refuse surrogates, and F4 stops at 8F to stay
    // within U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong two-byte forms; leads above F4
    // would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so byte(1) is never read from text that is too short.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

std::string utf8_encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before encoding, so no surrogate or over-range sequence is ever written.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9, for example: 0xE9 >> 6 = 3 gives 0xC3, and 0xE9 & 0x3F = 0x29 gives 0xA9.
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t code)
{
    out += utf8_encode(std::u32string_view(&code, 1));
}

std::u32string utf8_decode(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // The masks keep the lead's payload bits; minimum later refuses overlong forms, so C0
            // 80 decodes to 0, falls below 0x80 and is replaced.
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // The last continuation byte sits at index i + extra, which must still be inside the text.
        bool good = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                good = false;
            else
                c = c << 6 | (next & 0x3F);
        }
        // Only the lead byte is consumed on a bad sequence, so the bytes after it are read again
        // as new sequences: E2 41 gives a replacement character, then 'A'.
        if (!good || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

bool is_valid_utf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

char printable_ascii(std::uint8_t byte)
{
    // Bytes outside 0x20 to 0x7E show as '?'.
    return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
}

std::string printable_ascii(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // A zero byte ends the text, as in a C string; the bytes after it are ignored.
        if (byte == 0)
            break;
        text += printable_ascii(byte);
    }
    return text;
}

std::string format_numbers(std::string_view pattern, std::initializer_list<long long> numbers)
{
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view rest = pattern.substr(i);
        // "%%" gives a single '%' and consumes both characters.
        if (rest.starts_with("%%")) {
            out += '%';
            ++i;
            continue;
        }
        // "% d" puts a blank before a non-negative number, as printf's space flag does: 5 gives "
        // 5", -5 gives "-5".
        const bool blank = rest.starts_with("% d");
        // Once the numbers run out, any further "%d" is copied literally.
        if ((blank || rest.starts_with("%d")) && next != numbers.end()) {
            if (blank && *next >= 0)
                out += ' ';
            out += std::to_string(*next++);
            // Together with the loop's own ++i this skips the whole two- or three-character
            // marker.
            i += blank ? 2 : 1;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace lumtar
