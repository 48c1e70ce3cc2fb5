/*
 * Tests SmsCentreFile::parse on raw bytes. Byte 0 picks the language, and from byte 2 on each line
 * is an entry, numbered from 1, that holds a number followed by #-ended names. Each name becomes
 * an item that keeps its line, and number_for_item goes from an item back to that line's number,
 * or gives nothing past the last item.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SmsCentreFile.h"

namespace lumtar {
namespace {

struct LanguageCase {
    std::string bytes;
    std::optional<int> language;
};

TEST(SmsCentreFile, LanguageComesFromFirstByteOnlyWhenOneToSeven)
{
    // Only a first byte from '1' to '7' gives a language, and no other byte is looked at, so a
    // file that starts with a newline has none even when a digit follows.
    const LanguageCase cases[] = {
        {"3\n", 3}, {"1\n", 1}, {"7", 7}, {"0\n", std::nullopt}, {"8\n", std::nullopt},
        {"a\n", std::nullopt}, {"", std::nullopt}, {"\n3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsCentreFile::parse(c.bytes).language(), c.language) << c.bytes;
}

TEST(SmsCentreFile, EachNameBecomesAnItemThatPicksItsLinesNumber)
{
    const auto file = SmsCentreFile::parse("1\n+48501#Orange#\r\n+48601#Plus#\n+48602#Era#");
    ASSERT_EQ(file.entry_count(), 3);
    ASSERT_EQ(file.items().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(file.number_for_item(k), file.entry(static_cast<int>(k) + 1).number);
    EXPECT_EQ(file.items()[0].text, "Orange");
    EXPECT_EQ(file.entry(2).name, "Plus");
    EXPECT_EQ(file.number_for_item(2), "+48602");
    EXPECT_EQ(file.number_for_item(3), std::nullopt);
}

TEST(SmsCentreFile, ThreeFieldsGiveTwoItemsAndTheLastNameNamesTheEntry)
{
    const auto file = SmsCentreFile::parse("1\n+48501#Orange#Idea#\n+48601#Plus#\n");
    ASSERT_EQ(file.items().size(), 3u);
    EXPECT_EQ(file.items()[0].text, "Orange");
    EXPECT_EQ(file.items()[1].text, "Idea");
    // With two names on a line, the entry keeps the last one, while each name still gets its own
    // item.
    EXPECT_EQ(file.entry(1).name, "Idea");
    // Both names of the first line pick its number; the third item belongs to line 2.
    EXPECT_EQ(file.number_for_item(0), "+48501");
    EXPECT_EQ(file.number_for_item(1), "+48501");
    EXPECT_EQ(file.number_for_item(2), "+48601");
}

TEST(SmsCentreFile, LinesWithoutNamesCountButOfferNoItem)
{
    // Byte 1 is never read, whatever it holds.
    const auto file = SmsCentreFile::parse("2x\n+48500#\n+48601#Plus#");
    ASSERT_EQ(file.entry_count(), 3);
    EXPECT_EQ(file.entry(1).number, "");
    EXPECT_EQ(file.entry(2).number, "+48500");
    ASSERT_EQ(file.items().size(), 1u);
    EXPECT_EQ(file.items()[0].line, 3);
    EXPECT_EQ(file.number_for_item(0), "+48601");
}

TEST(SmsCentreFile, LinesBeyond127AreIgnored)
{
    std::string bytes = "1\n";
    for (int line = 1; line <= 130; ++line)
        bytes += std::to_string(line) + "#name" + std::to_string(line) + "#\n";
    const auto file = SmsCentreFile::parse(bytes);
    EXPECT_EQ(file.entry_count(), SmsCentreFile::kMaxLines);
    ASSERT_EQ(file.items().size(), 127u);
    EXPECT_EQ(file.items().back().text, "name127");
    EXPECT_EQ(file.number_for_item(126), "127");
}

TEST(SmsCentreFile, ShortFilesHaveNoEntries)
{
    for (const std::string bytes : {"", "1", "1\n"}) {
        const auto file = SmsCentreFile::parse(bytes);
        EXPECT_EQ(file.entry_count(), 0) << bytes;
        EXPECT_TRUE(file.items().empty());
    }
}

}  // namespace
}  // namespace lumtar
