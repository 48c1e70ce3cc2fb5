/*
 * Checks the conversions between grid cells and stored input/output settings: voice codes,
 * response times in quarter seconds, lock time, text limits, check columns as bit masks and the
 * output-flag byte. Where a conversion has a reverse, the test runs both directions, so a stored
 * value shown in a cell and reduced again comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/InputOutputRules.h"

namespace lumtar {
namespace {

TEST(InputOutputRules, VoiceCodesAreReducedToFiveKnownCharacters)
{
    // Each case pairs what a cell may hold with what is stored from it.
    struct Case {
        std::string cell;
        std::string stored;
    };
    // The cases show letters lower-cased, characters outside the known set dropped and at most
    // five kept, with or without separators: "A,b,C,d,E,f" keeps "abcde" and loses the sixth
    // letter.
    const Case cases[] = {
        {"1,2,M", "12m"},
        {"1,x,2", "12"},
        {"", ""},
        {"A,b,C,d,E,f", "abcde"},
        {"<,0,9,F", "<09f"},
        {"m m m m m m", "mmmmm"},
        {"g,z,!,-", ""},
        {"12345678", "12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reduce_voice_codes(c.cell), c.stored) << c.cell;
}

// The cases feed both ways, so a stored string shown with commas reduces back to the same stored
// string.
TEST(InputOutputRules, StoredVoiceCodesShowSeparatedByCommas)
{
    struct Case {
        std::string stored;
        std::string cell;
    };
    const Case cases[] = {{"12m", "1,2,m"}, {"", ""}, {"<", "<"}, {"abcde", "a,b,c,d,e"}};
    for (const auto& c : cases) {
        EXPECT_EQ(voice_codes_cell(c.stored), c.cell) << c.stored;
        EXPECT_EQ(reduce_voice_codes(c.cell), c.stored) << c.cell;
    }
}

TEST(InputOutputRules, ResponseTimeInQuartersOfASecond)
{
    struct Case {
        int ms;
        std::uint8_t units;
    };
    // Edited milliseconds become 250 ms units held to 1..240: 750 gives 3, 0 and -250 rise to 1,
    // and 60250 and 100000 fall to 240.
    const Case edited[] = {
        {250, 1}, {500, 2}, {750, 3}, {60000, 240},
        {0, 1}, {-250, 1}, {60250, 240}, {100000, 240},  // the spin edit's range
    };
    for (const auto& c : edited)
        EXPECT_EQ(response_time_units(c.ms), c.units) << c.ms;

    // The shown direction is unit times 250 with no clamp, so a stored 0 shows 0 ms and 255 shows
    // 63750 ms.
    const Case shown[] = {{0, 0}, {250, 1}, {500, 2}, {60000, 240}, {63750, 255}};
    for (const auto& c : shown)
        EXPECT_EQ(response_time_ms(c.units), c.ms) << int{c.units};
}

TEST(InputOutputRules, LockTimeAndTextCuts)
{
    // Lock time is held to 0..360 minutes.
    EXPECT_EQ(lock_time_minutes(-1), 0);
    EXPECT_EQ(lock_time_minutes(45), 45);
    EXPECT_EQ(lock_time_minutes(361), 360);

    // The basic input message limit is 20 characters, or 10 when the flag is set; the cut cases
    // pair the same limits with the input and expander constants, and 4 with the DTMF constant.
    EXPECT_EQ(basic_input_message_limit(false), 20u);
    EXPECT_EQ(basic_input_message_limit(true), 10u);
    struct Case {
        std::string text;
        std::size_t characters;
        std::string kept;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", kInputMessageCharacters, "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", kExpanderMessageCharacters, "ABCDEFGHIJ"},
        {"short", kInputMessageCharacters, "short"},
        {"123456", kDtmfCodeCharacters, "1234"},
        {"", kInputMessageCharacters, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut_text(c.text, c.characters), c.kept) << c.text;
}

TEST(InputOutputRules, CheckColumnsAndMasks)
{
    struct Case {
        std::size_t columns;
        std::vector<int> checked;  // columns from 1
        std::uint32_t mask;
    };
    // Column k sets bit k-1: columns 1, 3 and 8 give 0x01 | 0x04 | 0x80 = 0x85, and 12-column
    // columns 9 and 12 give 0x100 | 0x800 = 0x900.
    const Case cases[] = {
        {8, {}, 0},
        {8, {1}, 0x01},
        {8, {8}, 0x80},
        {8, {1, 3, 8}, 0x85},
        {12, {9, 12}, 0x900},
        {30, {30}, 0x20000000},  // model 4: column 30 is phone 30, bit 29
        {30, {1, 30}, 0x20000001},
        {30, {16, 17}, 0x18000},
    };
    for (const auto& c : cases) {
        // The grid starts with every column unchecked, then the listed 1-based columns are set.
        std::vector<bool> columns(c.columns);
        for (const int k : c.checked)
            columns[static_cast<std::size_t>(k - 1)] = true;
        EXPECT_EQ(mask_from_columns(columns), c.mask) << c.columns << " columns";
        EXPECT_EQ(columns_from_mask(c.mask, c.columns), columns) << c.columns << " columns";
    }
    // Bits beyond the grid's columns are not shown.
    EXPECT_EQ(columns_from_mask(0xC0000000u | 0x2u, 30), columns_from_mask(0x2u, 30));
    // Bit 8 is the ninth column, past an 8-column grid, so all eight stay unchecked.
    EXPECT_EQ(columns_from_mask(0x100u, 8), std::vector<bool>(8));
}

TEST(InputOutputRules, OutputFlagsByte)
{
    struct Case {
        std::uint8_t byte;
        OutputFlags flags;
    };
    // Bit 0 is the code flag, bits 1-2 hold control function 0..3 and bit 4 is clip-all: 0x17 =
    // 0x01 | 0x06 | 0x10.
    const Case cases[] = {
        {0x00, {}},
        {0x01, {.code_required = true}},
        {0x02, {.control_function = 1}},
        {0x04, {.control_function = 2}},
        {0x06, {.control_function = 3}},
        {0x10, {.clip_all = true}},
        {0x17, {.code_required = true, .control_function = 3, .clip_all = true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(output_flags(c.byte), c.flags) << int{c.byte};
        EXPECT_EQ(output_flags_byte(c.flags), c.byte) << int{c.byte};
    }
    // Bits no cell stands for are dropped on the way back.
    EXPECT_EQ(output_flags_byte(output_flags(0xEB)), 0x03);
    // The flash flag maps to one of two fixed byte values.
    EXPECT_EQ(flash_byte(true), 70);
    EXPECT_EQ(flash_byte(false), 48);
}

}  // namespace
}  // namespace lumtar
