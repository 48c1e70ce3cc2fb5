#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumtar {

// Phone numbers as SMS PDUs carry them: a type-of-address byte and the digits two per byte,
// the first digit in the low nibble, an odd count completed with 0xF in the last high nibble.
namespace semi_octets {

inline constexpr std::uint8_t kInternational = 145;  // the number began with "+"
inline constexpr std::uint8_t kUnknown = 129;

struct Encoded {
    std::uint8_t type = kUnknown;
    int digits = 0;  // number of digits written
};

// Encodes the digits of `number` into `out` (bytes beyond the digits are left alone). A leading
// "+" selects the international type and is dropped; other non-digits are skipped; digits that
// do not fit into `out` are dropped.
Encoded encode(std::string_view number, std::span<std::uint8_t> out);

// The number as text: "+" for the international type, then for each of ceil(digits / 2) bytes
// the low nibble when below 10 and the high nibble when the byte is below 160. Never reads
// beyond `bytes`.
std::string decode(std::uint8_t type, std::span<const std::uint8_t> bytes, int digits);

}  // namespace semi_octets

}  // namespace lumtar
