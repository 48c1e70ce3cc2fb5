#pragma once

#include <array>
#include <span>
#include <string>

#include "config/OptionSettings.h"

namespace lumtar {

class ConfigImage;

// The keypad display page of model 5: an option grid with a column per panel, the chime and
// light grids with a row per panel, and one name grid shared by both panels. Texts are
// code-page bytes.

inline constexpr int kKeypadPanels = 2;
inline constexpr int kKeypadOptionBytes = 10;  // the option rows kept one byte each
inline constexpr int kKeypadOptionBits = 2;    // rows 13 and 14, bits 0-1 of the option word
inline constexpr int kKeypadChimeOutputs = 8;
inline constexpr int kKeypadMaskInputs = 12;   // I1-I12, then O1 in the chime and light masks
inline constexpr int kKeypadInputNames = 12;
inline constexpr int kKeypadOutputNames = 8;
inline constexpr std::size_t kKeypadNameCharacters = 20;
inline constexpr Range kKeypadAlarmSeconds{0, 60000, 60};

struct KeypadPanel {
    std::array<bool, kKeypadOptionBytes> options{};
    std::array<bool, kKeypadOptionBits> option_bits{};
    int alarm_seconds = 0;
    int first_input_ms = 0;   // input 9 (panel 1) or 11 (panel 2)
    int second_input_ms = 0;  // input 10 or 12
    std::array<bool, kKeypadChimeOutputs> chime_outputs{};
    std::array<bool, kKeypadMaskInputs + 1> chime_inputs{};  // I1-I12, O1
    std::array<bool, kKeypadMaskInputs + 1> light_inputs{};
    bool operator==(const KeypadPanel&) const = default;
};

struct KeypadValues {
    std::array<KeypadPanel, kKeypadPanels> panels;
    std::string name;  // the name grid's panel name
    std::array<std::string, kKeypadInputNames> input_names;
    std::array<std::string, kKeypadOutputNames> output_names;
    bool operator==(const KeypadValues&) const = default;
};

// Each panel's column from its record; the names from panel 1's record when panel 1 is present,
// otherwise from panel 2's.
KeypadValues spread_keypad(const ConfigImage& image);
// Both records from the grids (the names into both), the entry and exit times copied from the
// options (seconds), and the three tamper options of each panel (option rows 5, 6 and 7) into
// the timers' tail. Bytes no grid names stay as they are.
void gather_keypad(ConfigImage& image, const KeypadValues& values);

}  // namespace lumtar
