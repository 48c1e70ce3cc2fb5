/*
 * Exercises PortLock, which guards a device with a lock file in a folder, and the refusal
 * PosixSerialDevice reports for a busy line. LockFolder gives each test its own folder and deletes
 * it afterwards. Its helpers read and write the lock file under the name PortLock::file_name
 * derives from a device path. The tests cover that name mapping and a live owner who blocks a
 * second acquire until release. They also cover taking over stale or unreadable files, a folder
 * that cannot be written, and two opens of one pseudo-terminal in one process.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/PortLock.h"
#include "platform/PosixSerialDevice.h"
#include "platform/Pty.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

class LockFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time from sharing a
        // folder.
        folder_ = fs::temp_directory_path() / ("lumtar-lock-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder() const { return folder_.string(); }
    // The name comes from PortLock itself, so the helpers touch exactly the file it uses.
    fs::path file(const std::string& device) const { return folder_ / PortLock::file_name(device); }
    void write(const std::string& device, const std::string& content) const
    {
        std::ofstream(file(device)) << content;
    }
    std::string read(const std::string& device) const
    {
        std::ifstream in(file(device));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path folder_;
};

// A process number that no process has any more.
pid_t finished_process()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Reaping the child before returning means its number no longer names a running process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(PortLockNames, FollowTheDeviceName)
{
    // Under /dev the rest of the path is kept with slashes as underscores (/dev/pts/3 gives
    // pts_3). Elsewhere only the last component is kept (/tmp/line/ttyV0 gives ttyV0).
    EXPECT_EQ(PortLock::file_name("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(PortLock::file_name("/dev/pts/3"), "LCK..pts_3");
    EXPECT_EQ(PortLock::file_name("/tmp/line/ttyV0"), "LCK..ttyV0");
    EXPECT_EQ(PortLock::file_name("COM1"), "LCK..COM1");
}

TEST_F(LockFolder, OneOwnerNamedInTheFileUntilReleased)
{
    // The owner has the device open, as a program talking on the line does.
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    const std::string device = pty.slave_path();
    // The test keeps the device open itself, so the pid in the lock names a process that really
    // holds the line. A live pid without the open is taken over in the next test.
    const int line = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(line, 0);
    PortLock::Outcome first = PortLock::acquire(device, folder());
    ASSERT_TRUE(first.lock.taken());
    EXPECT_FALSE(first.holder);
    char expected[16];
    // The pid is right-aligned in ten characters and followed by a newline: pid 4321 gives six
    // spaces, "4321" and "\n". The 16 bytes hold those 11 characters and the terminator.
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
    EXPECT_EQ(read(device), expected);

    // Acquiring again from the same process is still refused, and the holder found is this
    // process.
    const PortLock::Outcome second = PortLock::acquire(device, folder());
    EXPECT_FALSE(second.lock.taken());
    ASSERT_TRUE(second.holder);
    EXPECT_EQ(second.holder->pid, ::getpid());
    EXPECT_FALSE(second.holder->program.empty());
    EXPECT_EQ(PortLock::describe(*second.holder),
              second.holder->program + " (process " + std::to_string(::getpid()) + ")");

    // Releasing deletes the file, and then the device can be locked again.
    first.lock.release();
    EXPECT_FALSE(fs::exists(file(device)));
    EXPECT_TRUE(PortLock::acquire(device, folder()).lock.taken());
    ::close(line);
}

TEST_F(LockFolder, StaleOrUnreadableLocksAreTakenOver)
{
    const std::string device = "/dev/ttyS5";
    // A process gone, a live one (this) that does not have the device open, no number at all.
    for (const std::string& content : {std::to_string(finished_process()) + "\n", std::to_string(::getpid()) + "\n",
                                       std::string("garbage"), std::string()}) {
        SCOPED_TRACE(content);
        // Each round overwrites the file: first a reaped pid, then this live pid, then text that
        // is no number, then nothing at all.
        write(device, content);
        const PortLock::Outcome outcome = PortLock::acquire(device, folder());
        EXPECT_TRUE(outcome.lock.taken());
        EXPECT_FALSE(outcome.holder);
    }
}

TEST_F(LockFolder, AFolderThatCannotBeWrittenLocksNothing)
{
    // The missing subfolder is never created, so no lock file can be made and no holder is named.
    const PortLock::Outcome outcome = PortLock::acquire("/dev/ttyS6", folder() + "/missing");
    EXPECT_FALSE(outcome.lock.taken());
    EXPECT_FALSE(outcome.holder);
}

// Two opens of one line in one process stand for two programs: the second is refused with the
// holder's name, root or not, and the line is free again once closed.
TEST(PortOwner, ASecondOpenIsRefusedWithTheHolder)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    PosixSerialDevice first;
    PosixSerialDevice second;
    ASSERT_EQ(first.open(pty.slave_path()), 0);
    EXPECT_EQ(second.open(pty.slave_path()), EBUSY);
    // The refusal text is checked only where the system lock folder is writable. Elsewhere no lock
    // file names the holder, though EBUSY is expected either way.
    if (::access(PortLock::kLockFolder, W_OK) == 0) {
        EXPECT_NE(second.open_refusal().find("process " + std::to_string(::getpid())), std::string::npos)
            << second.open_refusal();
    }
    EXPECT_EQ(first.close(), 0);
    // Once the first device closes, the second opens and its refusal text is cleared.
    EXPECT_EQ(second.open(pty.slave_path()), 0);
    EXPECT_TRUE(second.open_refusal().empty());
}

}  // namespace
}  // namespace lumtar
