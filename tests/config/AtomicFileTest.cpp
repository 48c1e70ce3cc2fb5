#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "base/MessageKeys.h"
#include "config/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AtomicFile : public ::testing::Test {
protected:

    // Every entry of the folder and its sub-folders, links not followed.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            names.push_back(entry.path().lexically_relative(folder_).string());
        std::ranges::sort(names);
        return names;
    }

    test::ScratchFolder scratch_{"lumtar-atomic"};
    const fs::path folder_ = scratch_.path();
};

Bytes read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void write_plain(const fs::path& path, std::string_view text, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

mode_t mode_of(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

const Bytes kNew = {'n', 'e', 'w', 0, 1, 2};

// A save through a link updates what the link points at and keeps the link and the target's
// permissions; a target that is not a regular file is refused and left as it is.
TEST_F(AtomicFile, WhatThePathNamesDecidesWhatIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> prepare;
        const char* saved_as;       // the path given to the save
        const char* written;        // the regular file that must hold the new bytes; empty: refused
        mode_t mode;                // its permissions afterwards
        std::vector<const char*> links;  // paths that must still be symbolic links
    };
    const Case cases[] = {
        {"a regular file", [](const fs::path& f) { write_plain(f / "config.kvx", "old", 0600); }, "config.kvx",
         "config.kvx", 0600, {}},
        {"no file yet", [](const fs::path&) {}, "config.kvx", "config.kvx", 0644, {}},
        {"a link to a file in another folder",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             write_plain(f / "real" / "target.kvx", "old", 0640);
             fs::create_symlink(f / "real" / "target.kvx", f / "config.kvx");
         },
         "config.kvx", "real/target.kvx", 0640, {"config.kvx"}},
        {"a chain of relative links",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             write_plain(f / "real" / "target.kvx", "old", 0604);
             fs::create_symlink("target.kvx", f / "real" / "second.kvx");
             fs::create_symlink("real/second.kvx", f / "config.kvx");
         },
         "config.kvx", "real/target.kvx", 0604, {"config.kvx", "real/second.kvx"}},
        {"a link to a file not there yet",
         [](const fs::path& f) { fs::create_symlink("made.kvx", f / "config.kvx"); }, "config.kvx", "made.kvx",
         0644, {"config.kvx"}},
        {"a FIFO", [](const fs::path& f) { ::mkfifo((f / "config.kvx").c_str(), 0600); }, "config.kvx", "", 0, {}},
        {"a link to a FIFO",
         [](const fs::path& f) {
             ::mkfifo((f / "pipe").c_str(), 0600);
             fs::create_symlink("pipe", f / "config.kvx");
         },
         "config.kvx", "", 0, {"config.kvx"}},
        {"a folder", [](const fs::path& f) { fs::create_directory(f / "config.kvx"); }, "config.kvx", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.prepare(folder_);
        const auto types_before = [&] {
            std::vector<fs::file_type> types;
            for (const auto& name : entries())
                types.push_back(fs::symlink_status(folder_ / name).type());
            return types;
        }();
        std::vector<std::string> expected_entries = entries();
        if (*c.written && !fs::exists(folder_ / c.written)) {
            expected_entries.push_back(c.written);
            std::ranges::sort(expected_entries);
        }

        const auto fault = write_file_atomically(folder_ / c.saved_as, kNew);
        if (*c.written) {
            ASSERT_FALSE(fault.has_value()) << fault->detail;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / c.written)));
            EXPECT_EQ(read_file(folder_ / c.written), kNew);
            EXPECT_EQ(mode_of(folder_ / c.written), c.mode);
        } else {
            ASSERT_TRUE(fault.has_value());
            EXPECT_EQ(fault->message, ids::kNotRegularFile);
            EXPECT_NE(fault->detail.find("config.kvx"), std::string::npos) << fault->detail;
            std::vector<fs::file_type> types_after;
            for (const auto& name : entries())
                types_after.push_back(fs::symlink_status(folder_ / name).type());
            EXPECT_EQ(types_after, types_before);
        }
        for (const char* link : c.links)
            EXPECT_TRUE(fs::is_symlink(folder_ / link)) << link;
        EXPECT_EQ(entries(), expected_entries);  // and no temporary file
    }
}

// The status of a child that ended, or nothing when it had not ended within ten seconds (it is
// then killed).
std::optional<int> wait_child(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

// Saves in a child that the system kills half-way through writing the bytes (its files may
// not grow past 4000 bytes), and returns how it ended.
std::optional<int> save_killed_half_way(const fs::path& path, TemporaryFile temporary)
{
    const Bytes big(7690, 0x5A);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        const rlimit limit{4000, 4000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        write_file_atomically(path, big, temporary);
        ::_exit(0);
    }
    return wait_child(child);
}

TEST_F(AtomicFile, SaveKilledHalfWayLeavesTheOldFileAndNoTemporary)
{
    const fs::path path = folder_ / "config.kvx";
    ASSERT_FALSE(write_file_atomically(path, kNew).has_value());
    const auto status = save_killed_half_way(path, TemporaryFile::Unnamed);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGXFSZ);
    EXPECT_EQ(read_file(path), kNew);
    EXPECT_EQ(entries(), std::vector<std::string>{"config.kvx"});
}

// Where a temporary file has to have a name, one left by a killed save is removed by the next
// save of the same file; a temporary of a save still running elsewhere is not touched.
TEST_F(AtomicFile, NamedTemporaryOfAKilledSaveIsRemovedByTheNextSave)
{
    const fs::path path = folder_ / "config.kvx";
    ASSERT_FALSE(write_file_atomically(path, kNew, TemporaryFile::Named).has_value());
    const auto status = save_killed_half_way(path, TemporaryFile::Named);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(read_file(path), kNew);
    ASSERT_EQ(entries().size(), 2u) << "the killed save left its temporary file";

    // Another program's file, and a temporary of a save of ours that is still alive, stay.
    const std::string alive = ".config.kvx.lumtar." + std::to_string(::getppid()) + ".AbCdEf";
    write_plain(folder_ / alive, "busy", 0600);
    write_plain(folder_ / ".config.kvx.swp", "editor", 0600);

    const Bytes newer = {'n', 'e', 'w', 'e', 'r'};
    ASSERT_FALSE(write_file_atomically(path, newer, TemporaryFile::Named).has_value());
    EXPECT_EQ(read_file(path), newer);
    EXPECT_EQ(entries(), (std::vector<std::string>{alive, ".config.kvx.swp", "config.kvx"}));
}

}  // namespace
}  // namespace lumtar
