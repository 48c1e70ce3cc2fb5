#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/OptionSettings.h"

namespace lumtar {

class CodePage;
class ConfigImage;

// The 1-Wire temperature grid of model 5: rows "Temp. Hi", "Temp. Lo" and sensor failure;
// columns value, SMS text, call, Harlo codes and phones 1-8. Texts are code-page bytes.

inline constexpr Range kTemperature{-55, 120};
inline constexpr Range kHysteresis{0, 255};
inline constexpr int kOneWireRows = 3;
inline constexpr std::size_t kOneWireMessageCharacters = 20;

enum class OneWireRow { High, Low, Failure };

struct OneWireLine {
    int threshold = 0;  // rows High and Low; the failure row has none
    std::string text;
    bool call = false;
    std::string voice_codes;  // as the cell shows them: "1,2,m"
    std::array<bool, 8> phones{};
    bool operator==(const OneWireLine&) const = default;
};

struct OneWireValues {
    std::array<OneWireLine, kOneWireRows> rows;  // by OneWireRow
    bool save_temperature = false;  // every 30 minutes into the event memory (bit 3)
    bool high_switches_out5 = false;  // bit 4
    bool low_switches_out6 = false;   // bit 5
    int hysteresis = 0;
    bool operator==(const OneWireValues&) const = default;
};

// Thresholds are signed bytes.
OneWireValues spread_onewire(const ConfigImage& image);
// Masks, byte 5 (bits 6-7 kept), thresholds, hysteresis, the first three reduced Harlo codes,
// and each text cut to 20 characters into its plain slot (packed when the gather finishes).
void gather_onewire(ConfigImage& image, const OneWireValues& values);

// A file without our reserved-bytes extension has no plain text for the sensor-failure message,
// only the packed one: unpack it into the failure row's slot.
void restore_onewire_failure_text(ConfigImage& image, const CodePage& page);

}  // namespace lumtar
