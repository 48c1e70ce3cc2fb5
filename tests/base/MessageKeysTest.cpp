/*
 * Checks the message keys in base/MessageKeys.h against the code that uses them. header_keys reads
 * the header as text with a regular expression. The first tests confirm that this scan agrees with
 * the compiled ids constants, that names are unique with rising numbers, and that every key has a
 * text in every language. The last scans sources under LUMTAR_SOURCE_DIR for lookups written with
 * a literal number: comments are cut per line, lookup_call finds each call, has_bare_number tests
 * its arguments, and the match position becomes a line number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct NamedKey {
    std::string name;
    int number;
};

// The keys as the header spells them, in file order.
std::vector<NamedKey> header_keys()
{
    const std::string text = read_file(LUMTAR_SOURCE_DIR "/base/MessageKeys.h");
    // Captures the name and decimal value of each "constexpr int kName = N;" declaration.
    static const std::regex entry(R"(constexpr\s+int\s+(k\w+)\s*=\s*(\d+)\s*;)");
    std::vector<NamedKey> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        keys.push_back({(*it)[1].str(), std::stoi((*it)[2].str())});
    return keys;
}

int number_of(const std::vector<NamedKey>& keys, const std::string& name)
{
    for (const auto& key : keys)
        if (key.name == name)
            return key.number;
    // -1 when the name is absent.
    return -1;
}

TEST(MessageKeys, TheHeaderIsReadAsTheCompilerReadsIt)
{
    const auto keys = header_keys();
    // At least 90 declarations must be found, so a scan that matches little or nothing fails
    // before the other checks.
    ASSERT_GE(keys.size(), 90u);
    // Spot checks that the text scan and the compiled constants agree, at both ends of the
    // numbering and among our own additions.
    EXPECT_EQ(number_of(keys, "kOutputOut4"), ids::kOutputOut4);
    EXPECT_EQ(number_of(keys, "kErrorTitle"), ids::kErrorTitle);
    EXPECT_EQ(number_of(keys, "kModuleNotAnswering"), ids::kModuleNotAnswering);
    EXPECT_EQ(number_of(keys, "kKeypadReading2"), ids::kKeypadReading2);
    EXPECT_EQ(number_of(keys, "kCannotStartSim"), ids::kCannotStartSim);
}

TEST(MessageKeys, OneNamePerKeySortedByNumber)
{
    const auto keys = header_keys();
    std::set<std::string> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(names.insert(keys[i].name).second) << keys[i].name << " named twice";
        if (i > 0) {
            // Strictly rising numbers also rule out two names sharing one number.
            EXPECT_LT(keys[i - 1].number, keys[i].number) << keys[i - 1].name << " before " << keys[i].name;
        }
    }
}

TEST(MessageKeys, EveryKeyHasATextInEveryLanguage)
{
    const auto keys = header_keys();
    ASSERT_FALSE(keys.empty());
    // The catalogue is never loaded, so these texts must come from what a new Catalogue holds on
    // its own.
    Catalogue catalogue;
    for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
        ASSERT_TRUE(catalogue.set_language(language));
        for (const auto& key : keys)
            EXPECT_FALSE(catalogue.text(key.number).empty())
                << key.name << " = IDS_" << key.number << ", language " << language;
    }
}

// A call that looks a catalogue text up by a bare number instead of a named key. One level of
// nested parentheses is allowed so that uiText(window_.catalogue(), 205) is seen too.
const std::regex& lookup_call()
{
    // Group 1 is the lookup form: Message::key, .then, text or text_or_default after . or ->, or
    // uiText. Group 2 is the argument list, with parentheses nested at most one level deep.
    static const std::regex call(R"((Message::key|\.then|(?:\.|->)text(?:_or_default)?|\buiText)\s*\(((?:[^()]|\([^()]*\))*)\))");
    return call;
}

bool has_bare_number(const std::string& arguments)
{
    // Digits count only when bounded on both sides by the start or end, a comma, '?', ':' or a
    // parenthesis, so "on ? 119 : 118" matches while "k2" does not.
    static const std::regex bare(R"((^|[,?:(])\s*\d+\s*($|[,?:)]))");
    // "ids::kX" has colons too; they are never followed by a digit, so only real literals match.
    return std::regex_search(arguments, bare);
}

std::string without_line_comments(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Everything from the first "//" on a line is dropped, also inside string literals.
        const std::size_t comment = line.find("//");
        out += comment == std::string::npos ? line : line.substr(0, comment);
        // Each line keeps its newline so that newline counts give the same line numbers as the
        // source.
        out += '\n';
        start = end + 1;
    }
    return out;
}

// Lines (from 1) of the calls with a bare number.
std::vector<int> bare_number_lookups(const std::string& source)
{
    const std::string code = without_line_comments(source);
    std::vector<int> lines;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), lookup_call()); it != std::sregex_iterator();
         ++it) {
        if (has_bare_number((*it)[2].str()))
            lines.push_back(1 + static_cast<int>(std::count(code.begin(), code.begin() + it->position(), '\n')));
    }
    return lines;
}

TEST(MessageKeys, TheBareNumberCheckTellsNumbersFromNames)
{
    struct Case {
        const char* source;
        bool flagged;
    };
    const Case cases[] = {
        {"observer.status(0, Message::key(190));", true},
        {"Message::key( 5 )", true},
        {"Message::text(device).then(307);", true},
        {"std::cout << catalogue.text(310) << '\\n';", true},
        {"report(*catalogue, catalogue->text(229));", true},
        {"catalogue_.text_or_default(325)", true},
        {"uiText(catalogue_, 205)", true},
        {"uiText(window_.catalogue(), 4) + reason", true},
        {"catalogue_.text(on ? 119 : 118)", true},
        {"Message::key(\n    310)", true},
        {"observer.status(0, Message::key(ids::kModuleNotAnswering));", false},
        {"Message::text(device).then(ids::kPortBusy);", false},
        {"uiText(window_.catalogue(), ids::kErrorTitle)", false},
        {"catalogue_.text(on ? ids::kOffHook : ids::kOnHook)", false},
        {"Message::key(text)", false},
        {"view.text(fields::slot::sms_centre_text)", false},
        {"catalogue.text(k2)", false},
        {"// Message::key(5) in a comment", false},
        {"set_text(slot::psu_text, \"x\")", false},
    };
    // The multi-line case is flagged because the argument pattern also crosses newlines.
    for (const Case& c : cases)
        EXPECT_EQ(!bare_number_lookups(c.source).empty(), c.flagged) << c.source;
}

TEST(MessageKeys, NoSourceLooksATextUpByABareNumber)
{
    const fs::path top = LUMTAR_SOURCE_DIR;
    int scanned = 0;
    for (const char* folder : {"base", "link", "config", "transfer", "status", "app", "cli"}) {
        // A missing folder stops the test, since scanning nothing there would pass silently.
        ASSERT_TRUE(fs::is_directory(top / folder)) << folder;
        for (const auto& item : fs::recursive_directory_iterator(top / folder)) {
            const auto extension = item.path().extension();
            if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            ++scanned;
            // Each bare-number call is its own failure, naming the file relative to the source
            // folder and the line.
            for (const int line : bare_number_lookups(read_file(item.path())))
                ADD_FAILURE() << fs::relative(item.path(), top).string() << ":" << line
                              << ": use a name from base/MessageKeys.h";
        }
    }
    // The walk really saw the tree, not an empty or wrong folder.
    EXPECT_GE(scanned, 100);
}

}  // namespace
}  // namespace lumtar
