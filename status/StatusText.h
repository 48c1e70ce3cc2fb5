#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Message.h"

namespace lumtar {

// num/den with one decimal, but never more than three significant digits, rounded half up:
// the way the live view shows every measured value ("12.5", "4.7", "0.0", "655.0").
std::string one_decimal(std::uint64_t num, std::uint64_t den);

// Supply voltage of the idle status message: 25/424 volt per step.
double supply_voltage(std::uint8_t byte);
// "12.5  [V]" as the live view's supply row shows it.
std::string supply_voltage_text(std::uint8_t byte);

// Mains row: 1 "Active", 0 "Missing", 3 "No power supply"; other values leave the row as it is.
std::optional<Message> mains_text(std::uint8_t state);

// Keypad display loop resistance in ohms: "open line" from 64 kOhm, "short line" up to
// 0.1 kOhm, otherwise kOhm with one decimal.
Message keypad_loop_text(std::uint16_t ohms);
// Keypad display supply voltage, sent in hundredths of a volt: volts with one decimal.
std::string keypad_voltage_text(std::uint16_t centivolts);

}  // namespace lumtar
