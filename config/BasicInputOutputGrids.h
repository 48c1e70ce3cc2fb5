#pragma once

#include <string>
#include <vector>

#include "config/EditorLists.h"

namespace lumtar {

class ConfigImage;

// Inputs 1-4, the expander inputs 5-8 and the outputs 1-3 of models 0 and 1 as their editors
// show them, and back. Inputs and outputs count from 0; texts are code-page bytes.

inline constexpr int kBasicInputs = 4;
inline constexpr int kExpanderInputs = 4;
inline constexpr int kBasicOutputs = 3;
inline constexpr int kBasicInputPhones = 4;  // the flash, SMS and call boxes per phone
inline constexpr int kBasicOutputMaxSeconds = 65535;

struct BasicInputRow {
    std::string polarity;
    std::string type;
    int response_ms = 0;
    std::string violation;  // plain texts
    std::string restore;
    bool flash = false;
    std::vector<bool> sms_phones;  // phones 1-4
    std::vector<bool> call_phones;
    bool operator==(const BasicInputRow&) const = default;
};

struct BasicOutputRow {
    std::string polarity;
    std::string mode;
    int mono_seconds = 0;
    std::vector<bool> sources;  // the basic output event list, bit by bit
    bool operator==(const BasicOutputRow&) const = default;
};

// Characters a message of an input 1-4 may hold: 20, or 10 when it shares its area with an
// expander input.
std::size_t basic_input_message_characters(const ConfigImage& image);

BasicInputRow spread_basic_input(const ConfigImage& image, const EditorTexts& texts, int input);
// A polarity text that is not in the list stores 0, a type text 255; texts are cut to the
// message length into their plain-text slots (the packed forms are rebuilt from them).
void gather_basic_input(ConfigImage& image, const EditorTexts& texts, int input, const BasicInputRow& row);

BasicInputRow spread_expander_input(const ConfigImage& image, const EditorTexts& texts, int input);
void gather_expander_input(ConfigImage& image, const EditorTexts& texts, int input, const BasicInputRow& row);

// The CLIP source is output 1's alone: the other outputs keep that bit as it is, and the bits
// above the exit time too.
bool basic_output_has_source(int output, int source);
BasicOutputRow spread_basic_output(const ConfigImage& image, const EditorTexts& texts, int output);
void gather_basic_output(ConfigImage& image, const EditorTexts& texts, int output, const BasicOutputRow& row);

}  // namespace lumtar
