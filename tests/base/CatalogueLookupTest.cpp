/*
 * Checks how a loaded Catalogue answers lookups. text and text_or_default look up by number in the
 * active language, entry by section, key and column, and keys list a section's keys in file order.
 * The fixture loads kSmall before each test, and set_language switches the column text reads,
 * refusing numbers outside 1 to 7 without changing state. Two standalone tests cover a byte order
 * mark with Windows line ends and the exact-case section names.
 */
#include <gtest/gtest.h>

#include "base/Catalogue.h"

namespace lumtar {
namespace {

using Section = Catalogue::Section;

// Columns: Polish, English, Italian, German, Czech, Swedish, Slovak.
constexpr std::string_view kSmall =
    "# a small catalogue\n"
    "[strings]\n"
    "IDS_1\tjeden\tone\t\t\t\t\tjedna\n"
    "IDS_2\tdwa\t\t\t\t\t\t\n"
    "IDS_3\ta\\nb\t\\x41\\\t\t\t\t\t\n"
    "IDS_4\t  z odst\xC4\x99pami \t trailing \t\t\t\t\t\n"
    "\n"
    "[captions]\n"
    "Button2\tDrugi\tSecond\t\t\t\t\t\n"
    "Button1\tPierwszy\tFirst\t\t\t\t\t\n"
    "[integers]\n"
    "Label110.Left\t176\t160\t\t\t\t\t\n";

class CatalogueLookup : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalogue.load_text(kSmall)); }
    Catalogue catalogue;
};

TEST_F(CatalogueLookup, TextFollowsTheActiveLanguage)
{
    // A freshly loaded catalogue starts on language 1, the first column.
    EXPECT_EQ(catalogue.language(), 1);
    EXPECT_EQ(catalogue.text(1), "jeden");
    ASSERT_TRUE(catalogue.set_language(2));
    EXPECT_EQ(catalogue.text(1), "one");
    ASSERT_TRUE(catalogue.set_language(7));
    EXPECT_EQ(catalogue.text(1), "jedna");
}

TEST_F(CatalogueLookup, MissingKeyOrTranslationGivesEmptyText)
{
    catalogue.set_language(2);
    EXPECT_EQ(catalogue.text(2), "");
    EXPECT_EQ(catalogue.text(99), "");
    EXPECT_EQ(catalogue.text(-1), "");
    // Key 99 has no first-column text either, so the fallback has nothing to give.
    EXPECT_EQ(catalogue.text_or_default(99), "");
}

TEST_F(CatalogueLookup, TextOrDefaultFallsBackToPolishOnlyWhenEmpty)
{
    catalogue.set_language(2);
    // IDS_2's second column is empty, so the first-column "dwa" is used; IDS_1 has a second
    // column, so no fallback happens.
    EXPECT_EQ(catalogue.text_or_default(2), "dwa");
    EXPECT_EQ(catalogue.text_or_default(1), "one");
    // The raw text is \x41 followed by a lone backslash: the escape decodes to A and the trailing
    // backslash stays.
    EXPECT_EQ(catalogue.text_or_default(3), "A\\");
}

TEST_F(CatalogueLookup, TextDecodesEscapesWhileEntryStaysRaw)
{
    EXPECT_EQ(catalogue.text(3), "a\nb");
    // entry returns the column as stored, escapes undecoded, while text decodes them.
    EXPECT_EQ(catalogue.entry(Section::Strings, "IDS_3", 1), "a\\nb");
    EXPECT_EQ(catalogue.entry(Section::Strings, "IDS_3", 2), "\\x41\\");
}

TEST_F(CatalogueLookup, BlanksAroundTextsAreKept)
{
    EXPECT_EQ(catalogue.text(4), "  z odst\xC4\x99pami ");
    catalogue.set_language(2);
    EXPECT_EQ(catalogue.text(4), " trailing ");
}

TEST_F(CatalogueLookup, LanguageOutsideOneToSevenIsRefused)
{
    catalogue.set_language(2);
    // Each refused number leaves language 2 and its texts in effect.
    for (int refused : {0, 8, -1, 100}) {
        EXPECT_FALSE(catalogue.set_language(refused)) << refused;
        EXPECT_EQ(catalogue.language(), 2);
        EXPECT_EQ(catalogue.text(1), "one");
    }
    // Setting the language already in effect still succeeds.
    EXPECT_TRUE(catalogue.set_language(2));
    EXPECT_EQ(catalogue.language(), 2);
}

TEST_F(CatalogueLookup, EntryAndKeysOfOtherSections)
{
    EXPECT_EQ(catalogue.entry(Section::Captions, "Button1", 2), "First");
    // Column 3 is empty, columns 0 and 8 lie outside 1 to 7, and IDS_1 belongs to [strings], not
    // [captions]; each gives an empty result.
    EXPECT_EQ(catalogue.entry(Section::Captions, "Button1", 3), "");
    EXPECT_EQ(catalogue.entry(Section::Captions, "Button1", 0), "");
    EXPECT_EQ(catalogue.entry(Section::Captions, "Button1", 8), "");
    EXPECT_EQ(catalogue.entry(Section::Captions, "IDS_1", 1), "");
    EXPECT_EQ(catalogue.entry(Section::Integers, "Label110.Left", 1), "176");
    // Keys come in file order, Button2 before Button1, not sorted.
    EXPECT_EQ(catalogue.keys(Section::Captions), (std::vector<std::string>{"Button2", "Button1"}));
    EXPECT_EQ(catalogue.keys(Section::Strings),
              (std::vector<std::string>{"IDS_1", "IDS_2", "IDS_3", "IDS_4"}));
    EXPECT_TRUE(catalogue.keys(Section::Hints).empty());
}

TEST_F(CatalogueLookup, LoadingReplacesTheWholeCatalogue)
{
    ASSERT_TRUE(catalogue.load_text("[strings]\nIDS_2\tnowy\tnew\t\t\t\t\t\n"));
    // IDS_1 was only in kSmall, so its empty answer shows the old entries were dropped.
    EXPECT_EQ(catalogue.text(1), "");
    EXPECT_EQ(catalogue.text(2), "nowy");
    EXPECT_TRUE(catalogue.keys(Section::Captions).empty());
}

TEST(CatalogueText, ByteOrderMarkAndWindowsLineEndsAreAccepted)
{
    Catalogue catalogue;
    // The byte order mark is skipped and the \r before each \n is removed, while the blank before
    // the tab after "jeden" is kept.
    ASSERT_TRUE(catalogue.load_text("\xEF\xBB\xBF[strings]\r\nIDS_1\tjeden \tone\t\t\t\t\t\r\n"));
    EXPECT_EQ(catalogue.text(1), "jeden ");
    EXPECT_EQ(catalogue.keys(Section::Strings), std::vector<std::string>{"IDS_1"});
}

TEST(CatalogueText, SectionNames)
{
    EXPECT_EQ(Catalogue::section_from_name("strings"), Section::Strings);
    EXPECT_EQ(Catalogue::section_from_name("multiline"), Section::Multiline);
    EXPECT_EQ(Catalogue::section_from_name("integers"), Section::Integers);
    // Names match only in exact lower case; the empty name gives nullopt.
    EXPECT_EQ(Catalogue::section_from_name("Strings"), std::nullopt);
    EXPECT_EQ(Catalogue::section_from_name(""), std::nullopt);
}

}  // namespace
}  // namespace lumtar
