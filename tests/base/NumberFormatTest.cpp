/*
 * Checks that format_numbers fills each %d, or "% d", with the next number in turn, writes %% as a
 * single %, and leaves other conversions, a %d with no number left and a lone trailing % as they
 * are.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

namespace lumtar {
namespace {

TEST(NumberFormat, FillsConversionsInOrder)
{
    struct Case {
        std::string pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"Edit SMS (% d:% d)", "Edit SMS ( 2: 5)"},
        {"%d/%d", "2/5"},
        {"100%% of %d", "100% of 2"},
        {"%s and %x stay", "%s and %x stay"},
        {"%d %d %d", "2 5 %d"},  // more conversions than numbers
        {"trailing %", "trailing %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_numbers(c.pattern, {2, 5}), c.expected) << c.pattern;
    EXPECT_EQ(format_numbers("(% d)", {-3}), "(-3)");
}

}  // namespace
}  // namespace lumtar
