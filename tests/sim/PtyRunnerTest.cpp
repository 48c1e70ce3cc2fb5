#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Pty.h"
#include "sim/PtyRunner.h"
#include "sim/SimModule.h"

namespace lumtar {
namespace {

using namespace std::chrono_literals;

// A serial port receives nothing while it is closed: a program that opens the simulator's port
// must not find what the module sent before. The pseudo-terminal would keep it, and a program
// that started late would answer an announcement that is nearly a period old, its reply landing
// after the module's next announcement.
TEST(PtyRunner, ProgramThatOpensThePortFindsNothingSentBefore)
{
    sim::SimOptions quiet;
    quiet.announce_period_ms = 0;
    sim::SimModule module(quiet, sim::steady_now_ms());
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    const std::string earlier = "AT+PCPROG\r";
    ASSERT_EQ(::write(pty.master_fd(), earlier.data(), earlier.size()), static_cast<ssize_t>(earlier.size()));

    sim::PtyRunner runner(module, pty);
    std::atomic<bool> stop{false};
    const std::jthread serving([&] { runner.run([&] { return stop.load(); }); });

    const int program = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(program, 0);
    // The runner hears of the open within its poll; bounded, so that bytes kept for good fail.
    int waiting = -1;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (::ioctl(program, FIONREAD, &waiting) == 0 && waiting > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(waiting, 0);
    stop = true;
    ::close(program);
}

// What the module sends once the port is open reaches the program, also after a reopen.
TEST(PtyRunner, ProgramHearsWhatComesAfterItOpenedThePort)
{
    sim::SimOptions announcing;
    announcing.announce_period_ms = 100;
    sim::SimModule module(announcing, sim::steady_now_ms());
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    sim::PtyRunner runner(module, pty);
    std::atomic<bool> stop{false};
    const std::jthread serving([&] { runner.run([&] { return stop.load(); }); });

    for (int pass = 0; pass < 2; ++pass) {
        const int program = ::open(pty.slave_path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(program, 0);
        std::string heard;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (heard.find("AT+PCPROG\r") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            char buffer[32];
            const ssize_t got = ::read(program, buffer, sizeof buffer);
            if (got > 0)
                heard.append(buffer, static_cast<std::size_t>(got));
            else
                std::this_thread::sleep_for(1ms);
        }
        EXPECT_NE(heard.find("AT+PCPROG\r"), std::string::npos) << pass;
        ::close(program);
    }
    stop = true;
}

}  // namespace
}  // namespace lumtar
