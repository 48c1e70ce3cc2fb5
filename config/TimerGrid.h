#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/ModelLayout.h"

namespace lumtar {

class ConfigImage;

// The four timers of model 5: on time, off time ("HH:MM") and a function from the list
// off / Armed / Output.

inline constexpr int kTimerCount = 4;

std::span<const ListItem> timer_function_list();

struct TimerRow {
    std::string on;   // "HH:MM"
    std::string off;
    int function = 0;  // position in timer_function_list; an unknown stored value is kept
    bool operator==(const TimerRow&) const = default;
};

// "07:05" from 7 and 5; hours above 23 and minutes above 59 are shown as stored.
std::string time_cell(int hour, int minute);
// Hour and minute of a cell ("7:5", "07:05", " 7:05"); nothing for a cell that is no time.
struct ClockTime {
    int hour = 0;
    int minute = 0;
};
std::optional<ClockTime> parse_time_cell(std::string_view cell);

std::array<TimerRow, kTimerCount> spread_timers(const ConfigImage& image);
// A cell that is no time leaves its bytes as they are.
void gather_timers(ConfigImage& image, std::span<const TimerRow, kTimerCount> rows);

}  // namespace lumtar
