#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

class CodePage;

// The GSM 7-bit default alphabet as the modules expect it: 128 septets, each standing for one
// ISO 8859-1 character. Positions without a single-byte form (the Greek capitals, the escape)
// hold "?". Packing follows the user-data field of an SMS PDU, with no fill bits.
namespace gsm7 {

inline constexpr std::uint8_t kUnknownSeptet = 63;  // "?"

// The septet of a Unicode character; "?" and every character missing from the table give 63.
std::uint8_t septet(char32_t character);
// The character of a septet (only its low 7 bits count).
char32_t character(std::uint8_t septet);

// Bytes needed for a number of septets: ceil(7 * count / 8).
constexpr std::size_t packed_size(std::size_t septets) { return (septets * 7 + 7) / 8; }

// Packs septets 8 into 7 bytes: the first septet in the low 7 bits of the first byte, the low
// bits of the next one in the high bits of the byte before it.
std::vector<std::uint8_t> pack(std::span<const std::uint8_t> septets);
// Takes septets out in the packing order, from at most `take` bytes of `packed`, stopping after
// `max_septets`: a byte count gives floor(8 * bytes / 7) septets.
std::vector<std::uint8_t> unpack(std::span<const std::uint8_t> packed, std::size_t take,
                                 std::size_t max_septets);

}  // namespace gsm7

// A plain text of the configuration (code-page bytes) in its packed form.
struct PackedText {
    std::vector<std::uint8_t> bytes;  // gsm7::packed_size(characters) bytes
    std::size_t characters = 0;
};

// Packs at most `max_characters` characters of a code-page text (it ends at the first zero byte).
PackedText pack_text(std::string_view plain, std::size_t max_characters, const CodePage& page);

// The plain code-page text of a packed message: septets mapped back through the same table, so
// that "@", "$" and the accented letters come back as they went in. Characters the code page
// cannot show become "?".
std::string unpack_text(std::span<const std::uint8_t> packed, std::size_t take,
                        std::size_t max_characters, const CodePage& page);

}  // namespace lumtar
