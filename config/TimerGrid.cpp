/*
 * Converts the timer records into grid rows, with "HH:MM" texts and a function index, and back.
 * parse_time_cell accepts hour and minute as byte values, and gather leaves the bytes unchanged
 * for any cell that does not parse.
 */
#include "config/TimerGrid.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/EditorLists.h"
#include "config/ImageFields.h"

namespace lumtar {

namespace {

using namespace fields;

// Order sets the stored function index: 0 off, 1 Armed, 2 Output.
constexpr ListItem kTimerFunctions[] = {{ids::kOutputOff, {}}, {ids::kArmed, {}}, {ids::kOutput, {}}};

// A stored hour or minute is one byte, so a cell may show up to three digits of it.
constexpr std::size_t kMaxDigits = 3;
constexpr int kByteMax = 0xFF;

std::string_view trimmed(std::string_view text)
{
    // Only spaces are trimmed; a tab makes the number fail to parse.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> byte_number(std::string_view text)
{
    const std::string_view digits = trimmed(text);
    // " 7" becomes "7". "0007" is rejected by its length, even though its value would fit.
    if (digits.empty() || digits.size() > kMaxDigits)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "-1" fails the sign check and "12a" fails the end check. Because any value from 0 to 255
    // passes, "99:99" is accepted.
    if (error != std::errc{} || end != digits.data() + digits.size() || value < 0 || value > kByteMax)
        return std::nullopt;
    return value;
}

void gather_time(FieldView record, const Field& hour, const Field& minute, std::string_view cell)
{
    // A cell that does not parse leaves both bytes as they were.
    const auto time = parse_time_cell(cell);
    if (!time)
        return;
    record.set(hour, static_cast<std::uint32_t>(time->hour));
    record.set(minute, static_cast<std::uint32_t>(time->minute));
}

}  // namespace

std::span<const ListItem> timer_function_list()
{
    return kTimerFunctions;
}

std::string time_cell(int hour, int minute)
{
    // Only values below 10 get a leading zero: 7 and 5 give "07:05", and 255 shows as "255".
    const auto two_digits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return two_digits(hour) + ":" + two_digits(minute);
}

std::optional<ClockTime> parse_time_cell(std::string_view cell)
{
    // The text is split at the first colon: "7:5:1" leaves "5:1" as the minute, which fails to
    // parse.
    const auto colon = cell.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hour = byte_number(cell.substr(0, colon));
    const auto minute = byte_number(cell.substr(colon + 1));
    if (!hour || !minute)
        return std::nullopt;
    return ClockTime{*hour, *minute};
}

std::array<TimerRow, kTimerCount> spread_timers(const ConfigImage& image)
{
    std::array<TimerRow, kTimerCount> rows;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto record = image.record(BlockId::Timers, n);
        const auto number = [&](const Field& field) { return static_cast<int>(record.get(field)); };
        rows[n] = {.on = time_cell(number(timer::on_hour), number(timer::on_minute)),
                   .off = time_cell(number(timer::off_hour), number(timer::off_minute)),
                   .function = number(timer::function)};
    }
    return rows;
}

void gather_timers(ConfigImage& image, std::span<const TimerRow, kTimerCount> rows)
{
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto record = image.record(BlockId::Timers, n);
        const TimerRow& row = rows[n];
        gather_time(record, timer::on_hour, timer::on_minute, row.on);
        gather_time(record, timer::off_hour, timer::off_minute, row.off);
        // A drop-down without a choice stores 255, like every list cell of the image.
        const bool stored_value = row.function >= 0 && row.function <= kByteMax;
        record.set(timer::function, stored_value ? static_cast<std::uint32_t>(row.function) : kUnknownIndex);
    }
}

}  // namespace lumtar
