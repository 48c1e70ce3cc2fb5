/*
 * Checks that a Catalogue either takes a whole new text or refuses it and keeps what it already
 * held. Each damaged case first loads a small known catalogue. It then feeds a bad text to
 * load_text and expects false, an error naming the bad line, and the earlier texts still in place.
 * A fixture repeats this through load_file in a folder of its own, covering the Loaded, NotFound
 * and Damaged results. A robustness test pushes prefixes, randomly overwritten copies of
 * kBuiltinCatalogue and random bytes through the same load-or-refuse check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/Catalogue.h"

namespace lumtar {
namespace {

using Section = Catalogue::Section;

// The known starting catalogue: one key followed by seven tab-separated columns, of which only the
// first two hold text.
constexpr std::string_view kPrevious = "[strings]\nIDS_1\tpoprzedni\tprevious\t\t\t\t\t\n";

// Checks both the text of key 1 and the key list, so a partial load that added or dropped keys is
// caught as well as one that changed a text.
void expect_previous_catalogue(const Catalogue& catalogue)
{
    EXPECT_EQ(catalogue.text(1), "poprzedni");
    EXPECT_EQ(catalogue.keys(Section::Strings), std::vector<std::string>{"IDS_1"});
}

struct DamagedCase {
    const char* name;
    std::string text;
    std::string message;  // part of the error message
};

class DamagedCatalogue : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCatalogue, IsRefusedWholeAndKeepsThePreviousCatalogue)
{
    Catalogue catalogue;
    // The starting catalogue must load, or the later comparison would prove nothing.
    ASSERT_TRUE(catalogue.load_text(kPrevious));
    std::string error;
    EXPECT_FALSE(catalogue.load_text(GetParam().text, &error));
    // A substring match, so a case may give only the line prefix when the rest of the wording does
    // not matter; the full error is printed on failure.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    expect_previous_catalogue(catalogue);
}

// A valid entry placed ahead of the damaged one, so the error must count past good lines to reach
// the third.
const std::string kGood = "IDS_2\tdwa\ttwo\t\t\t\t\t\n";

// Lines count from 1 and include headers and blank lines: KeyWithoutColumns reports the third even
// though the second is blank. In DuplicateKey the second IDS_2 is the fifth line, so reopening
// [strings] keeps its earlier keys. A leading '#' comment line is accepted, as
// EntryBeforeAnySection only fails on the second line. The NulByte and Utf16Text texts are built
// with explicit lengths so their zero bytes stay in the string.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCatalogue,
    testing::Values(
        DamagedCase{"InvalidUtf8", "[strings]\n" + kGood + "IDS_3\tb\xB3\xB9" "d\t\t\t\t\t\t\n", "line 3:"},
        DamagedCase{"OverlongUtf8", "[strings]\nIDS_3\t\xC0\xAF\t\t\t\t\t\t\n", "line 2:"},
        DamagedCase{"EncodedSurrogate", "[strings]\nIDS_3\t\xED\xA0\x80\t\t\t\t\t\t\n", "line 2:"},
        DamagedCase{"Utf8CutAtTheEnd", "[strings]\n" + kGood + "IDS_3\t\xC4", "line 3:"},
        DamagedCase{"Utf16Text", std::string("\xFF\xFE[\0s\0", 6), "line 1:"},
        DamagedCase{"NulByte", "[strings]\n" + kGood + std::string("IDS_3\ta\0b\t\t\t\t\t\t\n", 14), "line 3:"},
        DamagedCase{"TooFewColumns", "[strings]\n" + kGood + "IDS_3\tjeden\tone\n", "line 3: entry has 2 columns"},
        DamagedCase{"TooManyColumns", "[strings]\n" + kGood + "IDS_3\t1\t2\t3\t4\t5\t6\t7\t8\n", "line 3: entry has 8"},
        DamagedCase{"KeyWithoutColumns", "[strings]\n\nIDS_3\n", "line 3:"},
        DamagedCase{"UnknownSection", "[strings]\n" + kGood + "[labels]\n", "line 3: unknown section [labels]"},
        DamagedCase{"UnclosedHeader", "[strings\n" + kGood, "line 1: unknown section"},
        DamagedCase{"EntryBeforeAnySection", "# comment\n" + kGood + "[strings]\n", "line 2: entry before"},
        DamagedCase{"StringsSectionMissing", "[captions]\nButton1\ta\tb\t\t\t\t\t\n", "[strings] section is missing"},
        DamagedCase{"EmptyText", "", "[strings] section is missing"},
        DamagedCase{"EmptyKey", "[strings]\n\tjeden\tone\t\t\t\t\t\n", "line 2: entry without a key"},
        DamagedCase{"DuplicateKey", "[strings]\n" + kGood + "[captions]\n" + "[strings]\n" + kGood, "line 5: key IDS_2"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

class CatalogueFile : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so files left by one test cannot be picked
        // up by another.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("catalogue_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(catalogue.load_text(kPrevious));
    }
    // remove_all also clears the directory that FolderInPlaceOfTheFileIsDamaged creates at the
    // file's path.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& content)
    {
        const auto path = (folder / "Lumtar.sil").string();
        // Binary mode writes the bytes unchanged, with no line-end translation; the temporary
        // stream closes at the end of this statement, before load_file opens the file.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path folder;
    Catalogue catalogue;
};

TEST_F(CatalogueFile, LoadsAWellFormedFile)
{
    const auto path = write("[strings]\nIDS_7\tsiedem\tseven\t\t\t\t\t\n");
    std::string error;
    EXPECT_EQ(catalogue.load_file(path, &error), Catalogue::LoadResult::Loaded);
    EXPECT_EQ(catalogue.text(7), "siedem");
    // Key 1 came only from kPrevious, so an empty answer shows the file replaced the catalogue
    // instead of merging into it.
    EXPECT_EQ(catalogue.text(1), "");
}

TEST_F(CatalogueFile, MissingFileChangesNothing)
{
    std::string error;
    EXPECT_EQ(catalogue.load_file((folder / "absent.sil").string(), &error), Catalogue::LoadResult::NotFound);
    expect_previous_catalogue(catalogue);
}

TEST_F(CatalogueFile, DamagedFileNamesFileAndLine)
{
    const auto path = write("[strings]\nIDS_7\tsiedem\tseven\n");
    std::string error;
    EXPECT_EQ(catalogue.load_file(path, &error), Catalogue::LoadResult::Damaged);
    // The message is the path, a colon, then the same line-and-reason text load_text gives: a key
    // and two columns where seven are expected.
    EXPECT_EQ(error, path + ": line 2: entry has 2 columns, 7 expected");
    expect_previous_catalogue(catalogue);
}

TEST_F(CatalogueFile, FolderInPlaceOfTheFileIsDamaged)
{
    const auto path = folder / "Lumtar.sil";
    // A directory at the path exists, so it is reported as Damaged, not NotFound, and the path
    // appears in the error.
    std::filesystem::create_directory(path);
    std::string error;
    EXPECT_EQ(catalogue.load_file(path.string(), &error), Catalogue::LoadResult::Damaged);
    EXPECT_NE(error.find(path.string()), std::string::npos);
    expect_previous_catalogue(catalogue);
}

// Truncated and garbled copies of the real catalogue: each is either loaded or refused whole,
// never half-loaded and never a crash.
TEST(CatalogueRobustness, TruncatedOrGarbledInputIsLoadedOrRefusedWhole)
{
    const std::string builtin(kBuiltinCatalogue);
    std::vector<std::string> inputs;
    // Prefixes in steps of 173 bytes, starting with the empty text, so cuts fall at many points
    // inside lines and characters.
    for (std::size_t length = 0; length < builtin.size(); length += 173)
        inputs.push_back(builtin.substr(0, length));
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // A prefix of 2000 to 4999 bytes, with 1 to 4 bytes overwritten, the count cycling with
        // the round: round 0 gives one, round 3 four, round 4 one again.
        std::string garbled = builtin.substr(0, 2000 + random() % 3000);
        for (int flips = 0; flips < 1 + round % 4; ++flips)
            garbled[random() % garbled.size()] = static_cast<char>(random() % 256);
        inputs.push_back(std::move(garbled));
        // Random bytes of length 0 to 199; length 0 is the empty text, which is refused for
        // lacking a [strings] section.
        std::string noise(random() % 200, '\0');
        for (auto& byte : noise)
            byte = static_cast<char>(random() % 256);
        inputs.push_back(std::move(noise));
    }

    std::size_t refused = 0;
    Catalogue catalogue;
    for (const auto& input : inputs) {
        // Reloading kPrevious before every input keeps each check independent of what an earlier
        // accepted input left.
        ASSERT_TRUE(catalogue.load_text(kPrevious));
        std::string error;
        if (catalogue.load_text(input, &error))
            continue;
        ++refused;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(catalogue.text(1), "poprzedni");
        EXPECT_EQ(catalogue.keys(Section::Strings).size(), 1u);
    }
    // Requires more than half of all inputs to be refused, so a loader that accepted nearly any
    // bytes fails even though each acceptance passes the loop.
    EXPECT_GT(refused, inputs.size() / 2);
}

}  // namespace
}  // namespace lumtar
