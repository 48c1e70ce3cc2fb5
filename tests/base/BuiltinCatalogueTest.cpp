/*
 * Checks the catalogue compiled into the program, kBuiltinCatalogue, against the shipped
 * Lumtar.sil file and the rules its texts must keep. Each test builds its own Catalogue; a default
 * one starts from the built-in text in language 1. The rules are checked per section and per
 * language: message key numbering, a non-empty text in every language, English edge blanks, comma
 * counts of lists, and backslash escapes. A few exact English texts and key lists are also pinned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "base/Catalogue.h"

namespace lumtar {
namespace {

using Section = Catalogue::Section;

// Returns the number after "IDS_", or -1 when the key has another prefix or anything but digits
// follows: "IDS_205" gives 205, "IDS_12a" gives -1 because the parse stops before the end, and
// "IDS_" alone gives -1 because from_chars finds no digits.
int message_number(const std::string& key)
{
    if (!key.starts_with("IDS_"))
        return -1;
    int number = -1;
    const auto [end, fault] = std::from_chars(key.data() + 4, key.data() + key.size(), number);
    return fault == std::errc{} && end == key.data() + key.size() ? number : -1;
}

TEST(BuiltinCatalogue, IsTheShippedFileAndParses)
{
    // Read in binary so line endings are compared byte for byte.
    std::ifstream file(LUMTAR_SOURCE_DIR "/base/Lumtar.sil", std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shipped, kBuiltinCatalogue);

    Catalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.load_text(kBuiltinCatalogue, &error)) << error;
}

TEST(BuiltinCatalogue, MessagesKeepTheirNumbering)
{
    const Catalogue catalogue;
    const auto keys = catalogue.keys(Section::Strings);
    // At least 370 message keys are expected.
    EXPECT_GE(keys.size(), 370u);
    for (const auto& key : keys) {
        const int number = message_number(key);
        // The original messages are numbered up to 425; our own additions start at 900.
        EXPECT_TRUE((number >= 0 && number <= 425) || number >= 900) << key;
    }
}

// Counts leading spaces; a text of only spaces gives its whole length, and " ab" gives 1.
std::size_t blanks_before(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? text.size() : first;
}

// Counts trailing spaces: for "ab  " the last non-space is at 1, so 4 - 1 - 1 = 2; an all-space
// text gives its length.
std::size_t blanks_after(const std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? text.size() : text.size() - 1 - last;
}

// Texts are glued to others at run time (" is busy" after a port name), so a translation
// must keep the English edge blanks; lists are read item by item, so the counts must agree.
TEST(BuiltinCatalogue, EveryTextExistsInAllLanguagesWithTheEnglishShape)
{
    const Catalogue catalogue;
    for (const auto section :
         {Section::Strings, Section::Captions, Section::Hints, Section::Multiline, Section::Dialogs}) {
        const auto keys = catalogue.keys(section);
        EXPECT_FALSE(keys.empty());
        for (const auto& key : keys) {
            // Language 2, English, is the reference shape for every other language.
            const auto english = catalogue.entry(section, key, 2);
            for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
                const auto text = catalogue.entry(section, key, language);
                EXPECT_FALSE(text.empty()) << key << " language " << language;
                if (section == Section::Multiline) {
                    // Multiline texts are lists separated by commas, so each language must have as
                    // many commas as English.
                    EXPECT_EQ(std::ranges::count(text, ','), std::ranges::count(english, ','))
                        << key << " language " << language;
                }
                // Polish is the source text and was written with its own spacing.
                if (language == 1)
                    continue;
                EXPECT_EQ(blanks_before(text), blanks_before(english)) << key << " language " << language;
                EXPECT_EQ(blanks_after(text), blanks_after(english)) << key << " language " << language;
            }
        }
    }
}

// Key 317 gives an empty text in every language, both through text and through text_or_default.
TEST(BuiltinCatalogue, KeyThreeHundredSeventeenIsUndefined)
{
    Catalogue catalogue;
    for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
        catalogue.set_language(language);
        EXPECT_EQ(catalogue.text(317), "");
        EXPECT_EQ(catalogue.text_or_default(317), "");
    }
}

TEST(BuiltinCatalogue, EnglishTextsKeepTheirExactForm)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.set_language(2));
    EXPECT_EQ(catalogue.text(187), "Save again ");
    EXPECT_EQ(catalogue.text(188), "Software imcompatible, saving impossible ");
    EXPECT_EQ(catalogue.text(3), "Serial port error \nType:");
    EXPECT_EQ(catalogue.text(139), "    Name: ");
    EXPECT_EQ(catalogue.text(380), "This version of Lumtar GSM does not support this version of the module,\n"
                                   "you must upgrade the module to version Vexa4.0+ >= v3.0");
    EXPECT_EQ(catalogue.text(4), "Error");
}

// A backslash before anything but an escape letter stays in the text as it is: a translation
// that garbled "\n" into "\ n" would show the user a stray backslash.
TEST(BuiltinCatalogue, EveryBackslashInAMessageStartsAnEscape)
{
    const Catalogue catalogue;
    constexpr std::string_view kEscapeLetters = "abfnrtv\\\"'?01234567x";
    for (const auto& key : catalogue.keys(Section::Strings)) {
        for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
            const std::string text = catalogue.entry(Section::Strings, key, language);
            // The search resumes two places on, past the escape letter, so an escaped backslash
            // counts as one escape and its second backslash is not checked again.
            for (std::size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2)) {
                const bool escape = at + 1 < text.size() && kEscapeLetters.find(text[at + 1]) != std::string_view::npos;
                EXPECT_TRUE(escape) << key << " language " << language << ": " << text;
            }
        }
    }
}

// Text 380 must contain exactly one line break and the version requirement "Vexa4.0+ >= v3.0" in
// every language.
TEST(BuiltinCatalogue, OldFirmwareWarningBreaksItsLineOnceInEveryLanguage)
{
    Catalogue catalogue;
    for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(catalogue.set_language(language));
        const std::string text = catalogue.text(380);
        EXPECT_EQ(std::ranges::count(text, '\n'), 1);
        EXPECT_NE(text.find("Vexa4.0+ >= v3.0"), std::string::npos) << text;
    }
}

// A default catalogue starts in language 1 and returns its texts 4 and 205 from it.
TEST(BuiltinCatalogue, StartsInPolish)
{
    const Catalogue catalogue;
    EXPECT_EQ(catalogue.language(), 1);
    EXPECT_EQ(catalogue.text(4), "B\xC5\x82\xC4\x85" "d");
    EXPECT_EQ(catalogue.text(205), "Brak po\xC5\x82\xC4\x85" "czenia");
}

TEST(BuiltinCatalogue, DialogueOtherAndIntegerSections)
{
    const Catalogue catalogue;
    // keys() must return exactly these fifteen keys in this order. English gives each key itself
    // as its text, and language 1 gives a non-empty one.
    const std::vector<std::string> dialogs{"Abort", "All",         "Cancel", "Confirm",   "Error",
                                           "Help",  "Ignore",      "Information", "No", "No To All",
                                           "OK",    "Retry",       "Warning", "Yes",   "Yes To All"};
    EXPECT_EQ(catalogue.keys(Section::Dialogs), dialogs);
    for (const auto& key : dialogs) {
        EXPECT_EQ(catalogue.entry(Section::Dialogs, key, 2), key);
        EXPECT_FALSE(catalogue.entry(Section::Dialogs, key, 1).empty()) << key;
    }
    EXPECT_EQ(catalogue.entry(Section::Other, "OpenDialog1.Title", 2), "Loading flash file");
    EXPECT_EQ(catalogue.entry(Section::Other, "savedialog.Title", 2), "Save settings");
    // These Integers entries must parse whole as non-negative numbers in languages 1 and 2.
    for (const char* key : {"Label110.Left", "Label125.Left"})
        for (int language : {1, 2}) {
            const auto value = catalogue.entry(Section::Integers, key, language);
            int left = -1;
            const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), left);
            EXPECT_TRUE(fault == std::errc{} && end == value.data() + value.size() && left >= 0) << key;
        }
}

}  // namespace
}  // namespace lumtar
