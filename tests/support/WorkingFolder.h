#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lumtar::test {

// A scratch folder named after the running test, whose "work" folder is the working folder
// while it lives; the working folder is put back and everything removed when it goes.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& prefix)
        : root_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          previous_(std::filesystem::current_path())
    {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::current_path(root_ / "work");
    }
    ~WorkingFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lumtar::test
