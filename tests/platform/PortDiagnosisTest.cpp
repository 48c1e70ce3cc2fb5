/*
 * Tests gather_port_facts and mode_text, which describe a serial port path. The facts cover
 * whether the path exists, whether it is a character device or pseudo-terminal, its owner, group
 * and mode, which processes hold it open or in a lock file, and which ports are present. The
 * fixture builds a fake dev, sys, proc and lock tree in a scratch folder and points DiagnosisRoots
 * at it. Tests fill the tree with files, symlinks and fake process entries. One test instead uses
 * a real pseudo-terminal, the real /proc and a forked child holding it.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/PortDiagnosis.h"
#include "platform/Pty.h"
#include "support/ScratchFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

// A temporary tree standing in for /dev, /sys, /proc and the lock folder.
class DiagnosisTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the folders the diagnosis reads; they stay empty unless a test fills them.
        for (const char* folder : {"dev/serial/by-id", "sys/class/tty", "proc", "lock"})
            fs::create_directories(root_ / folder);
    }

    DiagnosisRoots roots() const
    {
        // Every root points into the scratch tree; one test later swaps proc alone for the real
        // one.
        return {(root_ / "proc").string(), (root_ / "lock").string(),
                {(root_ / "dev").string(), (root_ / "sys").string()}};
    }
    // A process of the fake /proc: its program name and the files it has open.
    void process(int pid, const std::string& program, const std::vector<std::string>& open_files = {})
    {
        // Mirrors the /proc layout: a comm file holding the name and a newline, and fd entries
        // numbered from 3 as symlinks to the open files.
        const fs::path entry = root_ / "proc" / std::to_string(pid);
        fs::create_directories(entry / "fd");
        std::ofstream(entry / "comm") << program << '\n';
        int fd = 3;
        for (const std::string& file : open_files)
            fs::create_symlink(file, entry / "fd" / std::to_string(fd++));
    }
    std::string plain_file(const std::string& name, mode_t mode)
    {
        const fs::path path = root_ / name;
        // Writes one byte so the file exists, then chmod sets the exact mode regardless of umask.
        std::ofstream(path).put('x');
        ::chmod(path.c_str(), mode);
        return path.string();
    }

    test::ScratchFolder scratch_{"lumtar-diagnosis"};
    // Declared after scratch_, so it is initialised from the already-built scratch folder.
    const fs::path root_ = scratch_.path();
};

// A child that only holds the descriptors it inherited, until it is killed.
class Holder {
public:
    Holder()
    {
        // The child pauses forever, keeping the descriptors it inherited (the pty among them)
        // until killed. A failed fork leaves -1, and the destructor then does nothing.
        pid_ = ::fork();
        if (pid_ == 0)
            for (;;)
                ::pause();
    }
    ~Holder()
    {
        // Kills and reaps the child so no zombie outlives the test.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST_F(DiagnosisTree, AMissingDeviceIsToldWithThePortsThatArePresent)
{
    plain_file("dev/ttyUSB3", 0660);
    // The relative target resolves from dev/serial/by-id to dev/ttyUSB3.
    fs::create_symlink("../../ttyUSB3", root_ / "dev" / "serial" / "by-id" / "usb-FTDI_X-if00-port0");
    // Asks for ttyUSB0, which does not exist, so only the list of present ports is filled.
    const PortFacts facts = gather_port_facts((root_ / "dev" / "ttyUSB0").string(), roots());
    EXPECT_FALSE(facts.exists);
    EXPECT_FALSE(facts.lock_holder);
    EXPECT_TRUE(facts.open_by.empty());
    ASSERT_EQ(facts.present.size(), 1u);
    EXPECT_EQ(facts.present[0].device, (root_ / "dev" / "ttyUSB3").string());
    EXPECT_EQ(facts.present[0].by_id, "usb-FTDI_X-if00-port0");
}

TEST_F(DiagnosisTree, APlainFileIsNoCharacterDeviceAndShowsItsOwnerGroupAndMode)
{
    const std::string path = plain_file("ttyFake", 0640);
    const PortFacts facts = gather_port_facts(path, roots());
    ASSERT_TRUE(facts.exists);
    EXPECT_FALSE(facts.char_device);
    EXPECT_FALSE(facts.pseudo_terminal);
    EXPECT_EQ(facts.mode, 0640u);
    EXPECT_EQ(mode_text(facts.char_device, facts.mode), "-rw-r-----");
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const passwd* owner = ::getpwuid(info.st_uid);
    const group* owning_group = ::getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owning_group, nullptr);
    EXPECT_EQ(facts.owner, owner->pw_name);
    EXPECT_EQ(facts.group, owning_group->gr_name);
    EXPECT_EQ(facts.user, ::getpwuid(::geteuid())->pw_name);
    // The file is ours, made with our own group.
    EXPECT_TRUE(facts.accessible);
    EXPECT_TRUE(facts.session_has_group);
}

TEST_F(DiagnosisTree, TheFakeProcTellsWhoHasThePortOpenAndWhetherTheModemManagerRuns)
{
    const std::string device = plain_file("dev/ttyACM0", 0660);
    // Two processes hold the device. bash holds only a pts, and "self" must be skipped because its
    // name is not a number.
    process(700, "ModemManager", {device});
    process(41, "screen", {"/dev/null", device});
    process(99, "bash", {"/dev/pts/0"});
    fs::create_directories(root_ / "proc" / "self");  // not a process number
    const PortFacts facts = gather_port_facts(device, roots());
    EXPECT_TRUE(facts.modem_manager_running);
    ASSERT_EQ(facts.open_by.size(), 2u);
    // Holders are listed by ascending pid: 41 before 700.
    EXPECT_EQ(facts.open_by[0].pid, 41);
    EXPECT_EQ(facts.open_by[0].program, "screen");
    EXPECT_EQ(facts.open_by[1].pid, 700);
    EXPECT_EQ(facts.open_by[1].program, "ModemManager");

    // The ModemManager flag is read from /proc on each call, so removing its entry clears it.
    fs::remove_all(root_ / "proc" / "700");
    EXPECT_FALSE(gather_port_facts(device, roots()).modem_manager_running);
}

// The real system: a pseudo-terminal is a character device, reached here by a by-id name;
// the child holding it shows in /proc and in the lock file that names it.
TEST_F(DiagnosisTree, APseudoTerminalHeldByAnotherProcessIsNamedFromProcAndTheLockFile)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    const Holder child;
    ASSERT_GT(child.pid(), 0);
    fs::create_symlink(pty.slave_path(), root_ / "dev" / "serial" / "by-id" / "usb-Lumtar_Test-if00");
    // The lock file holds the child's pid after leading spaces and a newline.
    std::ofstream(root_ / "lock" / PortLock::file_name(pty.slave_path())) << "      " << child.pid() << '\n';

    DiagnosisRoots system = roots();
    // Only proc switches to the real system, so the forked child is found while dev, sys and lock
    // stay in the tree.
    system.proc = "/proc";
    const PortFacts facts = gather_port_facts((root_ / "dev" / "serial" / "by-id" / "usb-Lumtar_Test-if00").string(), system);
    ASSERT_TRUE(facts.exists);
    EXPECT_TRUE(facts.char_device);
    EXPECT_TRUE(facts.pseudo_terminal);
    EXPECT_EQ(facts.resolved, pty.slave_path());
    EXPECT_EQ(facts.by_id, "usb-Lumtar_Test-if00");
    EXPECT_EQ(mode_text(facts.char_device, facts.mode).front(), 'c');
    ASSERT_TRUE(facts.lock_holder);
    EXPECT_EQ(facts.lock_holder->pid, child.pid());
    bool child_seen = false;
    for (const PortLock::Holder& holder : facts.open_by) {
        // This process also holds the pty, yet must not be reported as holding it.
        EXPECT_NE(holder.pid, ::getpid()) << "our own descriptors are no other program's";
        child_seen = child_seen || holder.pid == child.pid();
    }
    EXPECT_TRUE(child_seen);
}

TEST(PortDiagnosis, ModeTextSpellsTheNineBits)
{
    struct Case {
        bool char_device;
        mode_t mode;
        const char* text;
    };
    const Case cases[] = {
        {true, 0660, "crw-rw----"}, {true, 0600, "crw-------"}, {false, 0755, "-rwxr-xr-x"}, {true, 0, "c---------"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode_text(c.char_device, c.mode), c.text);
}

}  // namespace
}  // namespace lumtar
