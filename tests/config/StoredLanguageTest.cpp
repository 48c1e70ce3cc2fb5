#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/MessageKeys.h"
#include "config/StoredLanguage.h"
#include "support/WorkingFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::read_bytes;
using test::write_bytes;

// The shipped smscenter.txt's shape, with bytes a text-mode copy would spoil.
const std::string kCentres = "1\r\n+48501200777#Orange#\r\n\xff\x00tail"s;

std::string with_language(char digit)
{
    std::string bytes = kCentres;
    bytes[0] = digit;
    return bytes;
}

// A working folder, a user's data folder (not made yet, as on a first start) and an installed
// folder holding the package's smscenter.txt.
class StoredLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "usr" / "share" / "lumtar");
        write_bytes(installed(), kCentres);
    }

    fs::path installed() const { return dir_ / "usr" / "share" / "lumtar" / "smscenter.txt"; }
    fs::path user_copy() const { return dir_ / "home" / "lumtar" / "smscenter.txt"; }
    DataFolders folders() const { return {(dir_ / "home" / "lumtar").string(), installed().parent_path().string()}; }
    // What the window read at start-up.
    DataFile read_at_start() const { return *find_data_file("smscenter.txt", folders()); }

    test::WorkingFolder folder_{"lumtar-language"};
    const fs::path dir_ = folder_.root();
};

TEST_F(StoredLanguageTest, AnInstalledFileIsCopiedIntoTheUsersFolderWithTheNewLanguage)
{
    const DataFile first = read_at_start();
    ASSERT_EQ(first.origin, DataOrigin::Installed);
    EXPECT_EQ(keep_language(first, folders(), 4), std::nullopt);
    EXPECT_EQ(read_bytes(user_copy()), with_language('4'));
    EXPECT_EQ(read_bytes(installed()), kCentres);
    // Only the copy is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(user_copy().parent_path()), fs::directory_iterator()), 1);

    // The next start reads the user's copy, and the next close changes it in place.
    const DataFile second = read_at_start();
    EXPECT_EQ(second, (DataFile{user_copy().string(), DataOrigin::User}));
    EXPECT_EQ(keep_language(second, folders(), 2), std::nullopt);
    EXPECT_EQ(read_bytes(user_copy()), with_language('2'));
    EXPECT_EQ(read_bytes(installed()), kCentres);
}

TEST_F(StoredLanguageTest, AWorkingFolderFileIsChangedInPlaceAndNeverMadeAgain)
{
    write_bytes("smscenter.txt", kCentres);
    const DataFile file = read_at_start();
    ASSERT_EQ(file.origin, DataOrigin::Working);
    EXPECT_EQ(keep_language(file, folders(), 6), std::nullopt);
    EXPECT_EQ(read_bytes("smscenter.txt"), with_language('6'));
    EXPECT_FALSE(fs::exists(user_copy()));

    fs::remove("smscenter.txt");
    EXPECT_EQ(keep_language(file, folders(), 3), std::nullopt);
    EXPECT_FALSE(fs::exists("smscenter.txt"));
    EXPECT_FALSE(fs::exists(user_copy()));
    EXPECT_EQ(read_bytes(installed()), kCentres);
}

// Another window may have made the user's copy, and the user may have edited it, since this
// one started from the installed file: the copy keeps its own list and gets the language only.
TEST_F(StoredLanguageTest, AUsersCopyMadeSinceTheStartIsKeptAndGetsOnlyTheLanguage)
{
    const DataFile file = read_at_start();
    fs::create_directories(user_copy().parent_path());
    write_bytes(user_copy(), "5\n+420603052000#Vodafone#\n");
    EXPECT_EQ(keep_language(file, folders(), 7), std::nullopt);
    EXPECT_EQ(read_bytes(user_copy()), "7\n+420603052000#Vodafone#\n");
    EXPECT_EQ(read_bytes(installed()), kCentres);
}

TEST_F(StoredLanguageTest, AnEmptyInstalledFileGetsTheDigitAlone)
{
    write_bytes(installed(), "");
    EXPECT_EQ(keep_language(read_at_start(), folders(), 2), std::nullopt);
    EXPECT_EQ(read_bytes(user_copy()), "2");
}

// Failures are told and leave every file as it was: no folder to keep the copy in, a file where
// the user's folder should be, a language that does not exist.
TEST_F(StoredLanguageTest, ACopyThatCannotBeMadeIsReportedAndChangesNothing)
{
    const DataFile file = read_at_start();
    const auto no_home = keep_language(file, {"", folders().installed}, 4);
    ASSERT_TRUE(no_home.has_value());
    EXPECT_EQ(no_home->message, ids::kFileSavingError);

    // Root may write into any folder, so the folder is blocked by a file instead of by rights.
    write_bytes(dir_ / "home", "in the way");
    const auto blocked = keep_language(file, folders(), 4);
    ASSERT_TRUE(blocked.has_value());
    EXPECT_EQ(blocked->message, ids::kFileSavingError);
    EXPECT_NE(blocked->detail.find((dir_ / "home").string()), std::string::npos) << blocked->detail;
    EXPECT_EQ(read_bytes(dir_ / "home"), "in the way");

    const auto no_language = keep_language(file, folders(), 8);
    ASSERT_TRUE(no_language.has_value());
    EXPECT_EQ(read_bytes(installed()), kCentres);
}

TEST_F(StoredLanguageTest, AUsersFileThatCannotBeWrittenIsReportedAndKept)
{
    write_bytes("smscenter.txt", kCentres);
    const DataFile file = read_at_start();
    // A folder of the name: the file cannot be opened for writing, by root either.
    fs::remove("smscenter.txt");
    fs::create_directory("smscenter.txt");
    const auto fault = keep_language(file, folders(), 4);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->message, ids::kFileSavingError);
    EXPECT_TRUE(fs::is_directory("smscenter.txt"));
    EXPECT_FALSE(fs::exists(user_copy()));
}

}  // namespace
}  // namespace lumtar
