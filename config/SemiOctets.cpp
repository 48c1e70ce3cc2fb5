/*
 * Packs phone digits into semi-octet bytes with a type-of-address byte, and reads them back as
 * text.
 */
#include "config/SemiOctets.h"

#include <algorithm>

namespace lumtar::semi_octets {

Encoded encode(std::string_view number, std::span<std::uint8_t> out)
{
    Encoded result;
    // Only a leading "+" selects the international type. A "+" further on is skipped like any
    // other non-digit.
    if (!number.empty() && number.front() == '+') {
        result.type = kInternational;
        number.remove_prefix(1);
    }
    // Two digits fit in each byte; once every nibble is used, further digits are skipped.
    const auto capacity = static_cast<int>(out.size() * 2);
    for (char c : number) {
        if (c < '0' || c > '9' || result.digits == capacity)
            continue;
        const auto digit = static_cast<std::uint8_t>(c - '0');
        auto& byte = out[static_cast<std::size_t>(result.digits / 2)];
        // An even position writes the digit to the low nibble with 0xF above it, and an odd
        // position fills that high nibble. "123" gives 0x21, 0xF3.
        byte = result.digits % 2 == 0 ? static_cast<std::uint8_t>(0xF0 | digit)
                                      : static_cast<std::uint8_t>((byte & 0x0F) | digit << 4);
        ++result.digits;
    }
    return result;
}

std::string decode(std::uint8_t type, std::span<const std::uint8_t> bytes, int digits)
{
    std::string text;
    if (type == kInternational)
        text.push_back('+');
    // Counted in size_t: a digit count near the int limit must not overflow on the way.
    const std::size_t count = std::min(bytes.size(), (static_cast<std::size_t>(std::max(digits, 0)) + 1) / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if ((byte & 0x0F) < 10)
            text.push_back(static_cast<char>('0' + (byte & 0x0F)));
        // A byte below 160 (0xA0) has a high nibble below 10, so the 0xF filler of 0xF3 yields
        // only "3".
        if (byte < 160)
            text.push_back(static_cast<char>('0' + (byte >> 4)));
    }
    return text;
}

}  // namespace lumtar::semi_octets
