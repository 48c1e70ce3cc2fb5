#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

// Cell rules of the input and output editors: how a stored value becomes what a cell shows and
// back. Texts are code-page bytes, as the image holds them.

// Response times are stored in 250 ms units and edited in milliseconds.
inline constexpr int kResponseTimeStepMs = 250;
inline constexpr int kResponseTimeMinMs = 250;
inline constexpr int kResponseTimeMaxMs = 60000;
int response_time_ms(std::uint32_t units);
// The edited value, kept inside the spin edit's range as the spin edit keeps it.
std::uint8_t response_time_units(int milliseconds);

inline constexpr int kLockTimeMaxMinutes = 360;
int lock_time_minutes(int edited);  // kept inside 0-360

// Message lengths in characters.
inline constexpr std::size_t kInputMessageCharacters = 20;
inline constexpr std::size_t kExpanderMessageCharacters = 10;  // the halves of a shared message area
inline constexpr std::size_t kVoiceCodeCellCharacters = 10;
inline constexpr std::size_t kDtmfCodeCharacters = 4;  // input mask "0000"
// Inputs 1-4 share their message areas with the expander inputs when the expander is fitted.
std::size_t basic_input_message_limit(bool expander);
std::string cut_text(std::string_view text, std::size_t characters);

// Flash flag byte: "F" for a flash SMS, "0" for an ordinary one.
inline constexpr std::uint8_t kFlashOn = 70;
inline constexpr std::uint8_t kFlashOff = 48;
inline std::uint8_t flash_byte(bool flash) { return flash ? kFlashOn : kFlashOff; }

// Harlo voice-message codes: what is stored is up to five characters from "0"-"9", "a"-"f",
// "m" and "<", taken from the cell after lower-casing, other characters skipped. The cell shows
// them separated by commas.
inline constexpr std::size_t kVoiceCodeCount = 5;
std::string reduce_voice_codes(std::string_view cell);
std::string voice_codes_cell(std::string_view stored);

// Check-box columns and the masks they form: column k (from 1) is bit k - 1.
std::uint32_t mask_from_columns(const std::vector<bool>& columns);
std::vector<bool> columns_from_mask(std::uint32_t mask, std::size_t columns);
// The same for a grid row of a fixed number of check boxes.
template <std::size_t N>
std::array<bool, N> checks_from_mask(std::uint32_t mask)
{
    std::array<bool, N> checks{};
    for (std::size_t k = 0; k < N && k < 32; ++k)
        checks[k] = (mask >> k) & 1u;
    return checks;
}
template <std::size_t N>
std::uint32_t mask_from_checks(const std::array<bool, N>& checks)
{
    return mask_from_columns(std::vector<bool>(checks.begin(), checks.end()));
}
// `written` in the bits of `bits`; the other bits of `stored`, which no cell stands for, kept.
std::uint32_t replace_bits(std::uint32_t stored, std::uint32_t written, std::uint32_t bits);

// The flags byte of an output record.
struct OutputFlags {
    bool code_required = false;  // bit 0
    int control_function = 0;    // bits 1-2: position in the control-function list
    bool clip_all = false;       // bit 4: every phone may switch the output by CLIP
    bool operator==(const OutputFlags&) const = default;
};
std::uint8_t output_flags_byte(const OutputFlags& flags);
OutputFlags output_flags(std::uint8_t byte);

}  // namespace lumtar
