/*
 * Converts between stored input and output values and what editor cells show: response times, lock
 * minutes, message and voice-code texts, check-box masks and the output flags byte. The functions
 * share no state, and each pair is meant to be used in both directions by the grid code.
 */
#include "config/InputOutputRules.h"

#include <algorithm>

namespace lumtar {

namespace {

// The characters a voice code may use, compared after lower().
constexpr std::string_view kVoiceCodeCharacters = "0123456789abcdefm<";

// Flags byte layout: bit 0 code required, bits 1-2 control function, bit 4 CLIP by all phones.
constexpr std::uint8_t kCodeRequiredBit = 0x01;
constexpr int kFunctionShift = 1;
constexpr std::uint8_t kFunctionBits = 0x03;
constexpr std::uint8_t kClipAllBit = 0x10;

char lower(char c)
{
    // Only ASCII capitals change, and other bytes pass through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int response_time_ms(std::uint32_t units)
{
    return static_cast<int>(units) * kResponseTimeStepMs;
}

std::uint8_t response_time_units(int milliseconds)
{
    // 1100 ms becomes 4 units, 0 becomes 1, and 70000 becomes 240, so the result always fits a
    // byte.
    return static_cast<std::uint8_t>(std::clamp(milliseconds, kResponseTimeMinMs, kResponseTimeMaxMs) /
                                     kResponseTimeStepMs);
}

int lock_time_minutes(int edited)
{
    return std::clamp(edited, 0, kLockTimeMaxMinutes);
}

std::size_t basic_input_message_limit(bool expander)
{
    return expander ? kExpanderMessageCharacters : kInputMessageCharacters;
}

std::string cut_text(std::string_view text, std::size_t characters)
{
    // Cuts by bytes, and shorter texts are returned whole.
    return std::string(text.substr(0, characters));
}

std::string reduce_voice_codes(std::string_view cell)
{
    std::string codes;
    for (const char c : cell) {
        // Stops once five codes are kept: "1,2,M,x,3,4,5" gives "12m34".
        if (codes.size() == kVoiceCodeCount)
            break;
        if (kVoiceCodeCharacters.find(lower(c)) != std::string_view::npos)
            codes += lower(c);
    }
    return codes;
}

std::string voice_codes_cell(std::string_view stored)
{
    std::string cell;
    for (const char c : stored) {
        // A comma goes between characters only: "12m" shows as "1,2,m".
        if (!cell.empty())
            cell += ',';
        cell += c;
    }
    return cell;
}

std::uint32_t mask_from_columns(const std::vector<bool>& columns)
{
    // The last column first, each shifting the earlier ones up, so column k ends in bit k - 1.
    std::uint32_t mask = 0;
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        mask = (mask << 1) | (*column ? 1u : 0u);
    return mask;
}

std::vector<bool> columns_from_mask(std::uint32_t mask, std::size_t columns)
{
    std::vector<bool> checks(columns);
    // Columns past 32 stay false, since a mask has only 32 bits.
    for (std::size_t k = 0; k < columns && k < 32; ++k)
        checks[k] = (mask >> k) & 1u;
    return checks;
}

std::uint32_t replace_bits(std::uint32_t stored, std::uint32_t written, std::uint32_t bits)
{
    return (stored & ~bits) | (written & bits);
}

std::uint8_t output_flags_byte(const OutputFlags& flags)
{
    std::uint8_t byte = 0;
    if (flags.code_required)
        byte |= kCodeRequiredBit;
    // The function is masked to two bits and shifted: function 2 sets 0x04.
    byte |= static_cast<std::uint8_t>((flags.control_function & kFunctionBits) << kFunctionShift);
    if (flags.clip_all)
        byte |= kClipAllBit;
    return byte;
}

OutputFlags output_flags(std::uint8_t byte)
{
    return {.code_required = (byte & kCodeRequiredBit) != 0,
            .control_function = (byte >> kFunctionShift) & kFunctionBits,
            .clip_all = (byte & kClipAllBit) != 0};
}

}  // namespace lumtar
