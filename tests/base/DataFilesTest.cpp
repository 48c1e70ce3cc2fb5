#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/DataFiles.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("lumtar-datafiles-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
        fs::create_directories(dir_ / "installed");
        previous_ = fs::current_path();
        fs::current_path(dir_ / "work");
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    static void write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path dir_;
    fs::path previous_;
};

TEST_F(DataFilesTest, StoringTheLanguageChangesOnlyTheFirstByte)
{
    using namespace std::string_literals;
    const std::string bytes = "1\r\n+48501#Orange#\n\xff\x00tail"s;
    write("smscenter.txt", bytes);
    ASSERT_TRUE(store_language("smscenter.txt", 4));
    std::string expected = bytes;
    expected[0] = '4';
    EXPECT_EQ(read_file_bytes("smscenter.txt"), expected);
}

TEST_F(DataFilesTest, StoringTheLanguageNeverCreatesAFile)
{
    EXPECT_FALSE(store_language("smscenter.txt", 2));
    EXPECT_FALSE(fs::exists("smscenter.txt"));
    write("smscenter.txt", "1\n");
    EXPECT_FALSE(store_language("smscenter.txt", 8));
    EXPECT_EQ(read_file_bytes("smscenter.txt"), "1\n");
}

TEST_F(DataFilesTest, WorkingDirectoryComesBeforeTheInstalledFolder)
{
    const auto installed = (dir_ / "installed").string();
    EXPECT_EQ(find_data_file("mmscdata.txt", installed), std::nullopt);
    write(dir_ / "installed" / "mmscdata.txt", "x");
    EXPECT_EQ(find_data_file("mmscdata.txt", installed), (dir_ / "installed" / "mmscdata.txt").string());
    write("mmscdata.txt", "y");
    EXPECT_EQ(find_data_file("mmscdata.txt", installed), "mmscdata.txt");
    EXPECT_EQ(read_file_bytes("missing.txt"), std::nullopt);
}

}  // namespace
}  // namespace lumtar
