/*
 * Checks the status text helpers: one_decimal rounding, supply voltage, mains keys, and keypad
 * loop and voltage texts.
 */
#include <gtest/gtest.h>

#include "status/StatusText.h"

namespace lumtar {
namespace {

TEST(StatusText, OneDecimalKeepsAtMostThreeSignificantDigitsRoundingHalfUp)
{
    struct Case {
        std::uint64_t num, den;
        const char* text;
    };
    // Halves round up, so 1250/1000 gives 1.3 and 50/1000 gives 0.1. Past three significant digits
    // the rest is zeroed: 1234.56 gives 1230.0, and 99.96 carries to 100.0.
    const Case cases[] = {
        {0, 1, "0.0"},        {5300, 424, "12.5"},  {25, 424, "0.1"},     {6375, 424, "15.0"},
        {4700, 1000, "4.7"},  {1225, 100, "12.3"},  {65535, 100, "655.0"}, {63999, 1000, "64.0"},
        {1249, 1000, "1.2"},  {1250, 1000, "1.3"},  {49, 1000, "0.0"},    {50, 1000, "0.1"},
        {99960, 1000, "100.0"}, {123456, 100, "1230.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one_decimal(c.num, c.den), c.text) << c.num << "/" << c.den;
}

TEST(StatusText, SupplyVoltage)
{
    // 212 and 255 match the 5300/424 and 6375/424 cases above, each 25 times the raw value over
    // 424.
    EXPECT_EQ(supply_voltage_text(212), "12.5  [V]");
    EXPECT_EQ(supply_voltage_text(0), "0.0  [V]");
    EXPECT_EQ(supply_voltage_text(255), "15.0  [V]");
    EXPECT_DOUBLE_EQ(supply_voltage(212), 12.5);
}

TEST(StatusText, Mains)
{
    EXPECT_EQ(mains_text(1), Message::key(185));
    EXPECT_EQ(mains_text(0), Message::key(186));
    EXPECT_EQ(mains_text(3), Message::key(298));
    // Mains values other than 0, 1 and 3 have no text, as 2 and 255 show.
    EXPECT_FALSE(mains_text(2).has_value());
    EXPECT_FALSE(mains_text(255).has_value());
}

TEST(StatusText, KeypadLoopOpenShortOrKiloOhms)
{
    EXPECT_EQ(keypad_loop_text(64000), Message::key(362));
    EXPECT_EQ(keypad_loop_text(65535), Message::key(362));
    EXPECT_EQ(keypad_loop_text(100), Message::key(363));
    EXPECT_EQ(keypad_loop_text(0), Message::key(363));
    EXPECT_EQ(keypad_loop_text(4700), Message::text("4.7"));
    EXPECT_EQ(keypad_loop_text(101), Message::text("0.1"));
    EXPECT_EQ(keypad_loop_text(63999), Message::text("64.0"));
    // 1200 is divided by 100 and shown with one decimal.
    EXPECT_EQ(keypad_voltage_text(1200), "12.0");
}

}  // namespace
}  // namespace lumtar
