/*
 * Tests the timer grid. It covers how a stored hour and minute are shown in a cell and parsed
 * back, and how gather_timers writes the rows of a model 5 image that spread_timers reads.
 * Unparsable cells and unlisted functions leave the stored bytes in place, and bytes past the
 * timer records are checked against a marker fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/TimerGrid.h"
#include "GridRoundTrip.h"

namespace lumtar {
namespace {

using namespace fields;
using testing::differences;
using testing::marked_model5_image;

TEST(TimerGrid, TimeCellsShowTwoDigitsAndOddValuesAsStored)
{
    struct Case {
        int hour;
        int minute;
        std::string cell;
    };
    // Times are shown with at least two digits each. Values past 23 or 59 are shown as stored, up
    // to 255.
    const Case cases[] = {
        {7, 5, "07:05"}, {0, 0, "00:00"}, {23, 59, "23:59"}, {25, 70, "25:70"}, {255, 255, "255:255"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time_cell(c.hour, c.minute), c.cell);
}

TEST(TimerGrid, TimeCellsAreReadBackOrRefused)
{
    struct Case {
        std::string cell;
        std::optional<std::array<int, 2>> time;
    };
    // Each part accepts surrounding blanks and up to three digits within 0 to 255. Signs, a
    // missing part, a third part and "256" are refused.
    const Case cases[] = {
        {"07:05", {{7, 5}}}, {"7:5", {{7, 5}}},   {" 7:05", {{7, 5}}}, {"23:59 ", {{23, 59}}},
        {"25:70", {{25, 70}}}, {"255:255", {{255, 255}}},
        {"", {}}, {"0705", {}}, {"ab:cd", {}}, {"12:", {}}, {":30", {}}, {"256:00", {}}, {"1234:00", {}},
        {"-1:00", {}}, {"07:05:00", {}}, {"+7:05", {}},
    };
    for (const auto& c : cases) {
        const auto time = parse_time_cell(c.cell);
        ASSERT_EQ(time.has_value(), c.time.has_value()) << '"' << c.cell << '"';
        if (time) {
            EXPECT_EQ(time->hour, (*c.time)[0]) << c.cell;
            EXPECT_EQ(time->minute, (*c.time)[1]) << c.cell;
        }
    }
}

TEST(TimerGrid, GatherWritesTimesAndFunctionsAndKeepsWhatNoCellHolds)
{
    // The timer block starts filled with a marker, so fields that no usable cell sets can be told
    // apart.
    ConfigImage image = marked_model5_image({BlockId::Timers});
    // A function of -1 is stored as 255, and a stored function outside the list, 7, is written
    // back unchanged.
    const std::array<TimerRow, kTimerCount> rows{{
        {"06:30", "22:15", 1},
        {"no time", "7:5", 2},  // the on cell is left alone
        {"00:00", "23:59", 7},  // a stored value outside the list goes back as it was
        {"12:00", "13:00", -1},  // no choice
    }};
    gather_timers(image, rows);

    // On hour, on minute, off hour, off minute, function.
    const std::uint32_t expected[kTimerCount][5] = {
        {6, 30, 22, 15, 1}, {0x5A, 0x5A, 7, 5, 2}, {0, 0, 23, 59, 7}, {12, 0, 13, 0, 255},
    };
    const Field* const record_fields[] = {&timer::on_hour, &timer::on_minute, &timer::off_hour, &timer::off_minute,
                                          &timer::function};
    for (std::size_t n = 0; n < kTimerCount; ++n)
        for (std::size_t f = 0; f < std::size(record_fields); ++f)
            EXPECT_EQ(image.record(BlockId::Timers, n).get(*record_fields[f]), expected[n][f]) << n << "/" << f;
    // Four records of five fields give 20 bytes. Everything after them must keep the 0x5A fill.
    const auto tail = image.block(BlockId::Timers).subspan(20);
    EXPECT_TRUE(std::ranges::all_of(tail, [](std::uint8_t b) { return b == 0x5A; }));

    const auto shown = spread_timers(image);
    // Each untouched byte is 0x5A, which is 90, so the cell shows "90:90".
    EXPECT_EQ(shown[1].on, "90:90");  // the untouched marker bytes, shown as stored
    EXPECT_EQ(shown[2].function, 7);
}

TEST(TimerGrid, SpreadThenGatherChangesNoByte)
{
    // Three sets of rows, the last with times out of range and function 255, each gathered once
    // and then sent through a spread and a gather.
    const std::array<std::array<TimerRow, kTimerCount>, 3> images{{
        {{{"00:00", "00:00", 0}, {"00:00", "00:00", 0}, {"00:00", "00:00", 0}, {"00:00", "00:00", 0}}},
        {{{"06:30", "22:15", 1}, {"23:59", "00:01", 2}, {"07:05", "07:06", 9}, {"12:00", "13:00", -1}}},
        {{{"99:99", "24:60", 255}, {"255:255", "1:1", 3}, {"10:10", "11:11", 0}, {"00:59", "23:00", 1}}},
    }};
    for (std::size_t i = 0; i < images.size(); ++i) {
        ConfigImage image = marked_model5_image({BlockId::Timers});
        gather_timers(image, images[i]);
        const ConfigImage before = image;
        gather_timers(image, spread_timers(image));
        EXPECT_EQ(differences(before, image), std::vector<std::string>{}) << "image " << i;
    }
}

}  // namespace
}  // namespace lumtar
