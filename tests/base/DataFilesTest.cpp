/*
 * Checks where data files are found and how the stored language is read and written.
 * find_data_file tries the working folder, then the user folder, then the installed folder from a
 * DataFolders pair, skipping empty folder names and entries that are directories. data_folders
 * builds that pair from HOME and XDG_DATA_HOME, which Environment restores afterwards.
 * store_language rewrites only the first byte of an existing file, and stored_language reads it
 * from whichever copy the lookup finds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "base/DataFiles.h"
#include "support/WorkingFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using test::write_bytes;

// Puts the variables the user's folder comes from back as they were.
class Environment {
public:
    // nullopt records that a variable was unset, so the destructor unsets it again instead of
    // setting it to an empty string.
    Environment() : home_(get("HOME")), data_home_(get("XDG_DATA_HOME")) {}
    ~Environment()
    {
        put("HOME", home_);
        put("XDG_DATA_HOME", data_home_);
    }
    // Copying is deleted so only one object restores the saved values.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    static std::optional<std::string> get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void put(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> home_;
    std::optional<std::string> data_home_;
};

class DataFilesTest : public ::testing::Test {
protected:
    // The installed folder exists in every test; the user folder is created only where a test
    // needs it.
    void SetUp() override { fs::create_directories(dir_ / "installed"); }

    test::WorkingFolder folder_{"lumtar-datafiles"};
    // dir_ is initialised from folder_, which works because folder_ is declared first and so
    // constructed first.
    const fs::path dir_ = folder_.root();
};

TEST_F(DataFilesTest, StoringTheLanguageChangesOnlyTheFirstByte)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and the bytes after it; a plain literal would end at the
    // zero.
    const std::string bytes = "1\r\n+48501#Orange#\n\xff\x00tail"s;
    write_bytes("smscenter.txt", bytes);
    // Language 4 replaces the leading '1'; the line ends, high bytes and everything after the zero
    // must come back unchanged.
    ASSERT_TRUE(store_language("smscenter.txt", 4));
    std::string expected = bytes;
    expected[0] = '4';
    EXPECT_EQ(read_file_bytes("smscenter.txt"), expected);
}

TEST_F(DataFilesTest, StoringTheLanguageNeverCreatesAFile)
{
    // With no file present, store_language fails and leaves no file behind.
    EXPECT_FALSE(store_language("smscenter.txt", 2));
    EXPECT_FALSE(fs::exists("smscenter.txt"));
    write_bytes("smscenter.txt", "1\n");
    // 8 is refused and the existing file keeps its content.
    EXPECT_FALSE(store_language("smscenter.txt", 8));
    EXPECT_EQ(read_file_bytes("smscenter.txt"), "1\n");
}

// Which copy of a data file is read when several of the three places hold one.
TEST_F(DataFilesTest, TheWorkingFolderComesFirstThenTheUsersThenTheInstalledOne)
{
    struct Case {
        const char* name;
        bool working;
        bool user;
        bool installed;
        // The origin the lookup must report, or nullopt when no copy exists.
        std::optional<DataOrigin> found;
    };
    const Case cases[] = {
        {"nowhere", false, false, false, std::nullopt},
        {"installed only", false, false, true, DataOrigin::Installed},
        {"user over installed", false, true, true, DataOrigin::User},
        {"working over both", true, true, true, DataOrigin::Working},
        {"working over installed", true, false, true, DataOrigin::Working},
    };
    const DataFolders folders{(dir_ / "user").string(), (dir_ / "installed").string()};
    // The working copy is the bare relative name, the others full paths under dir_.
    const std::map<DataOrigin, fs::path> paths = {{DataOrigin::Working, "mmscdata.txt"},
                                                  {DataOrigin::User, dir_ / "user" / "mmscdata.txt"},
                                                  {DataOrigin::Installed, dir_ / "installed" / "mmscdata.txt"}};
    fs::create_directories(dir_ / "user");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three copies are removed before each case so one case's files cannot decide the
        // next.
        for (const auto& [origin, path] : paths)
            fs::remove(path);
        if (c.working)
            write_bytes(paths.at(DataOrigin::Working), "w");
        if (c.user)
            write_bytes(paths.at(DataOrigin::User), "u");
        if (c.installed)
            write_bytes(paths.at(DataOrigin::Installed), "i");
        const auto file = find_data_file("mmscdata.txt", folders);
        ASSERT_EQ(file.has_value(), c.found.has_value());
        if (file) {
            // The lookup must return both the path, spelled as built here, and its origin.
            EXPECT_EQ(*file, (DataFile{paths.at(*c.found).string(), *c.found}));
        }
    }
}

TEST_F(DataFilesTest, AFolderThatIsNotGivenOrHoldsAFolderOfTheNameIsSkipped)
{
    fs::create_directories(dir_ / "installed" / "Lumtar.sil");
    write_bytes(dir_ / "installed" / "smscenter.txt", "3\n");
    // A directory named Lumtar.sil is not taken as the file, and an empty user folder name is
    // skipped.
    EXPECT_EQ(find_data_file("Lumtar.sil", {"", (dir_ / "installed").string()}), std::nullopt);
    EXPECT_EQ(find_data_file("smscenter.txt", {"", ""}), std::nullopt);
    // The language is the leading 3 of the installed smscenter.txt.
    EXPECT_EQ(stored_language({"", (dir_ / "installed").string()}), 3);
    EXPECT_EQ(read_file_bytes("missing.txt"), std::nullopt);
}

// The user's folder follows XDG: an absolute $XDG_DATA_HOME, else ~/.local/share, each with
// the program's own sub-folder.
TEST_F(DataFilesTest, TheUsersFolderComesFromTheEnvironment)
{
    const Environment saved;
    ::setenv("HOME", "/home/tech", 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    // An absolute XDG_DATA_HOME is used with lumtar appended; the installed folder passes through
    // unchanged.
    EXPECT_EQ(data_folders("/usr/share/lumtar").user, (dir_ / "xdg" / "lumtar").string());
    EXPECT_EQ(data_folders("/usr/share/lumtar").installed, "/usr/share/lumtar");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative XDG_DATA_HOME is ignored and HOME/.local/share/lumtar used, the same as when it
    // is unset.
    EXPECT_EQ(data_folders("").user, "/home/tech/.local/share/lumtar");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(data_folders("").user, "/home/tech/.local/share/lumtar");
}

TEST_F(DataFilesTest, TheStoredLanguageIsReadWhereTheLookupFindsTheFile)
{
    const DataFolders folders{(dir_ / "user").string(), (dir_ / "installed").string()};
    fs::create_directories(dir_ / "user");
    write_bytes(dir_ / "installed" / "smscenter.txt", "3\n");
    EXPECT_EQ(stored_language(folders), 3);
    write_bytes(dir_ / "user" / "smscenter.txt", "5\n");
    // The user copy outranks the installed one.
    EXPECT_EQ(stored_language(folders), 5);
    write_bytes("smscenter.txt", "9\n");
    // The working copy now wins the lookup, and its 9 gives no language at all instead of a
    // fallback to the user copy's 5.
    EXPECT_EQ(stored_language(folders), std::nullopt);
}

}  // namespace
}  // namespace lumtar
