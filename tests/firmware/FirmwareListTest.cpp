/*
 * Tests parse_firmware_list, which reads the server's firmware list into rows of fields. parse
 * hands a string to it as a byte span.
 */
#include <gtest/gtest.h>

#include <string>

#include "firmware/FirmwareList.h"

namespace lumtar {
namespace {

FirmwareList parse(const std::string& text)
{
    return parse_firmware_list(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(FirmwareList, FieldsEndAtHashesAndRowsAtLineFeeds)
{
    struct Case {
        std::string text;
        std::vector<FirmwareList::Row> rows;
    };
    // The cases show how the parser splits text. A '#' ends each field, and text after a line's
    // last '#' is dropped, so a trailing CR vanishes. A row keeps at most five fields, and a final
    // field with no '#' is lost.
    const Case cases[] = {
        {"Vexa4#4.12#v412.flsh#2024-01-05#new#\r\n", {{"Vexa4", "4.12", "v412.flsh", "2024-01-05", "new"}}},
        {"Vexa4#rest without end\n", {{"Vexa4", "", "", "", ""}}},
        {"a#\n\nb#c#\n", {{"a"}, {}, {"b", "c"}}},
        {"1#2#3#4#5#6#7#\n", {{"1", "2", "3", "4", "5"}}},
        {"no hashes at all\n", {}},
        {"", {}},
        {"a#b", {{"a"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text).rows, c.rows) << c.text;
}

TEST(FirmwareList, EveryEntryIsKeptPastTheGridsRows)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Vexa#1.0#f" + std::to_string(i) + ".flsh#d#i#\n";
    const FirmwareList list = parse(text);
    ASSERT_EQ(list.rows.size(), 40u);
    // kNameColumn selects the third field of a row.
    EXPECT_EQ(list.rows[39][FirmwareList::kNameColumn], "f39.flsh");
}

TEST(FirmwareList, TextsAreDecodedFromTheWindowsCodePage)
{
    EXPECT_EQ(parse("\xA3\xF3\x64\x9F#\n").rows.at(0)[0], "Łódź");
}

}  // namespace
}  // namespace lumtar
