/*
 * Checks MmsOperatorsFile::parse on '#'-separated lines: a name, six settings and a flag make
 * eight fields, the flag being the first character of the eighth field or 0 when it is empty or
 * absent. Fields past the eighth that are closed by '#' are counted file-wide in surplus_fields.
 * Empty lines are skipped, and operators past kMaxOperators are dropped with their surplus.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/MmsOperatorsFile.h"

namespace lumtar {
namespace {

TEST(MmsOperatorsFile, EightFieldsMakeOneOperator)
{
    const auto file = MmsOperatorsFile::parse("Orange#u#p#mms#http://mms.orange.pl#192.168.6.104#8080#1#\r\n"
                                              "Plus#a#b#c#d#e#f##\n");
    ASSERT_EQ(file.operators().size(), 2u);
    const auto& orange = file.operators()[0];
    EXPECT_EQ(orange.name, "Orange");
    EXPECT_EQ(orange.settings[0], "u");
    // settings[3] is the fifth field, after the name and u, p and mms.
    EXPECT_EQ(orange.settings[3], "http://mms.orange.pl");
    EXPECT_EQ(orange.settings[5], "8080");
    EXPECT_EQ(orange.flag, '1');
    // Plus's eighth field is empty, so its flag is 0.
    EXPECT_EQ(file.operators()[1].flag, 0);
    EXPECT_EQ(file.surplus_fields(), 0);
}

TEST(MmsOperatorsFile, EachFieldPastTheEighthIsCounted)
{
    struct Case {
        std::string bytes;
        int surplus;
    };
    // x# gives 1, and x#y# plus z# on the next line give 3 over the file; unclosed text after the
    // last '#' is not counted.
    const Case cases[] = {
        {"A#1#2#3#4#5#6#7#x#\n", 1},
        {"A#1#2#3#4#5#6#7#x#y#\nB#1#2#3#4#5#6#7#z#\n", 3},
        {"A#1#2#3#4#5#6#7#trailing text\n", 0},
    };
    for (const auto& c : cases) {
        const auto file = MmsOperatorsFile::parse(c.bytes);
        EXPECT_EQ(file.surplus_fields(), c.surplus) << c.bytes;
        // Surplus fields never shift the settings or the flag.
        EXPECT_EQ(file.operators().front().settings[5], "6");
        EXPECT_EQ(file.operators().front().flag, '7');
    }
}

TEST(MmsOperatorsFile, ShortLinesKeepEmptySettingsAndEmptyLinesAreSkipped)
{
    // Play has only a name and one setting, so the other settings stay empty and the flag is 0.
    const auto file = MmsOperatorsFile::parse("\nPlay#apn#\n\n");
    ASSERT_EQ(file.operators().size(), 1u);
    EXPECT_EQ(file.operators()[0].name, "Play");
    EXPECT_EQ(file.operators()[0].settings[0], "apn");
    EXPECT_EQ(file.operators()[0].settings[1], "");
    EXPECT_EQ(file.operators()[0].flag, 0);
}

TEST(MmsOperatorsFile, OperatorsPastTheHundredthAreIgnoredWithTheirFields)
{
    std::string bytes;
    for (int i = 0; i < 105; ++i)
        bytes += "op" + std::to_string(i) + (i < 100 ? "#1#2#3#4#5#6#7#\n" : "#1#2#3#4#5#6#7#8#9#\n");
    const auto file = MmsOperatorsFile::parse(bytes);
    ASSERT_EQ(file.operators().size(), MmsOperatorsFile::kMaxOperators);
    EXPECT_EQ(file.operators().back().name, "op99");
    EXPECT_EQ(file.surplus_fields(), 0);
}

}  // namespace
}  // namespace lumtar
