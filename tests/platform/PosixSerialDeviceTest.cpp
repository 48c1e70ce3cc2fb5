/*
 * Tests PosixSerialDevice against a pseudo-terminal whose master end stands in for the module.
 * PtyLine opens the pair and prepares the device in the order open, query_settings, apply_settings
 * and set_timeouts, then raises the modem lines. from_module writes at the master, at_module polls
 * the master for what the device sent, and settle waits until the device counts enough queued
 * input. The tests cover byte transparency, the waiting count and purge, short and timed-out
 * reads, hang-up, open errors and exclusivity, clearing of RTS/CTS, a bounded flush, and the slave
 * outliving a program that closes it.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PosixSerialDevice.h"
#include "platform/Pty.h"
#include "support/StuckOutput.h"
#include "support/Watchdog.h"

namespace lumtar {
namespace {

// A pseudo-terminal with the program's end opened as a serial device at 9600 8N1.
struct PtyLine {
    PtyLine()
    {
        EXPECT_EQ(pty.open(), 0);
        EXPECT_EQ(device.open(pty.slave_path()), 0);
        // Settings are queried before they are applied, the same order every setup in this file
        // uses.
        EXPECT_EQ(device.query_settings(), 0);
        EXPECT_EQ(device.apply_settings(SerialSettings{}), 0);
        EXPECT_EQ(device.set_timeouts(SerialTimeouts{}), 0);
        device.raise_modem_lines();
    }

    void from_module(const std::vector<std::uint8_t>& bytes)
    {
        // An ASSERT in a helper only returns from the helper; the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(::write(pty.master_fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::vector<std::uint8_t> at_module(std::size_t count)
    {
        std::vector<std::uint8_t> got;
        pollfd entry{pty.master_fd(), POLLIN, 0};
        // Collection stops once count bytes have arrived, after 5 s with nothing readable, or on a
        // poll error. Each read takes up to 512 bytes of whatever is there.
        while (got.size() < count && ::poll(&entry, 1, 5000) > 0) {
            std::uint8_t buffer[512];
            const ssize_t n = ::read(pty.master_fd(), buffer, sizeof buffer);
            // Zero or an error, for example after a hang-up, ends collection with what has been
            // gathered.
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    std::vector<std::uint8_t> read(std::size_t count)
    {
        std::vector<std::uint8_t> buffer(count);
        std::size_t received = 0;
        EXPECT_EQ(device.read(buffer.data(), count, received), 0);
        // The buffer is cut to what arrived, so the result's size is the received count.
        buffer.resize(received);
        return buffer;
    }
    // The pseudo-terminal hands bytes over asynchronously: wait until count are queued.
    std::size_t settle(std::size_t count)
    {
        std::size_t waiting = 0;
        // At most 500 rounds 2 ms apart, about a second. After that the last count is returned so
        // the caller's comparison shows the shortfall.
        for (int i = 0; i < 500 && waiting < count; ++i) {
            EXPECT_EQ(device.bytes_waiting(waiting), 0);
            if (waiting < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return waiting;
    }

    Pty pty;
    PosixSerialDevice device;
};

std::vector<std::uint8_t> every_byte_value()
{
    std::vector<std::uint8_t> bytes;
    // An int counter, because a uint8_t one would wrap from 255 to 0 and never reach 256.
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

TEST(PosixSerialDevice, EveryByteValuePassesUnchangedBothWays)
{
    PtyLine line;
    const std::vector<std::uint8_t> all = every_byte_value();
    // The flush makes all 256 bytes leave before at_module starts collecting at the master.
    ASSERT_EQ(line.device.write(all.data(), all.size()), 0);
    ASSERT_EQ(line.device.flush(), 0);
    // The values include CR, LF, XON, XOFF and DEL, which terminal line handling could drop or
    // translate; they must arrive unchanged.
    EXPECT_EQ(line.at_module(all.size()), all);

    line.from_module(all);
    EXPECT_EQ(line.read(all.size()), all);
}

TEST(PosixSerialDevice, WaitingCountAndPurge)
{
    PtyLine line;
    line.from_module({'1', '2', '3', '4', '5'});
    EXPECT_EQ(line.settle(5), 5u);
    ASSERT_EQ(line.device.purge(), 0);
    // 99 is preset so that a call that never writes the count cannot pass as zero.
    std::size_t waiting = 99;
    ASSERT_EQ(line.device.bytes_waiting(waiting), 0);
    EXPECT_EQ(waiting, 0u);
}

TEST(PosixSerialDevice, ShortReadReturnsWhatCame)
{
    PtyLine line;
    line.from_module({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'});
    line.settle(11);
    // Twenty are asked and eleven are queued; the read returns the eleven instead of failing or
    // waiting for the rest.
    EXPECT_EQ(line.read(20).size(), 11u);
    EXPECT_TRUE(line.read(1).empty());
}

TEST(PosixSerialDevice, AGapLongerThanTheIntervalEndsARead)
{
    PtyLine line;
    std::thread module([&] {
        line.from_module({'a', 'b', 'c'});
        // Far beyond the 250 ms interval, far within the 2015 ms total of a 20-byte read.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        line.from_module({'d', 'e', 'f'});
    });
    // The first burst returns alone because the gap ends the read; the second burst stays queued
    // for the next read.
    const std::vector<std::uint8_t> first = line.read(20);
    module.join();
    EXPECT_EQ(std::string(first.begin(), first.end()), "abc");
    const std::vector<std::uint8_t> rest = line.read(20);
    EXPECT_EQ(std::string(rest.begin(), rest.end()), "def");
}

TEST(PosixSerialDevice, ReadWithoutAnyByteReturnsNothingAfterTheTotalTimeOut)
{
    PtyLine line;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(line.read(2).empty());
    // The wait grows with the count asked. Here, in the loopback test and in the gap test, 2, 3
    // and 20 bytes give 215, 315 and 2015 ms, which is 15 ms plus 100 ms per byte.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(215));
}

TEST(PosixSerialDevice, HungUpLineIsAReadError)
{
    PtyLine line;
    // Closing the master hangs up the line under the still-open device.
    line.pty.close();
    std::uint8_t byte = 0;
    std::size_t received = 0;
    EXPECT_NE(line.device.read(&byte, 1, received), 0);
    EXPECT_EQ(received, 0u);
}

TEST(PosixSerialDevice, OpenFailuresReportTheSystemError)
{
    PosixSerialDevice device;
    // Failures are returned as the errno value itself, not as -1.
    EXPECT_EQ(device.open("/dev/lumtar-no-such-port"), ENOENT);
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    ASSERT_EQ(device.open(pty.slave_path()), 0);
    // A second open of a device that is already open is refused with EBUSY; after close the same
    // object opens again.
    EXPECT_EQ(device.open(pty.slave_path()), EBUSY);
    EXPECT_EQ(device.close(), 0);
    EXPECT_EQ(device.open(pty.slave_path()), 0);
}

// The slave's line as another opener of the device sees it.
termios slave_line(const std::string& path)
{
    termios line{};
    // O_NONBLOCK keeps the open from waiting for carrier. This separate descriptor sees the
    // settings the driver keeps for the line.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &line), 0);
    ::close(fd);
    return line;
}

TEST(PosixSerialDevice, HardwareFlowControlLeftOnByTheDriverIsCleared)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    {
        const int fd = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios line{};
        ASSERT_EQ(::tcgetattr(fd, &line), 0);
        // RTS/CTS is switched on from outside before the device opens, as a driver might leave it.
        line.c_cflag |= CRTSCTS;
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &line), 0);
        ::close(fd);
    }
    // Without this guard, a driver that drops the flag by itself would let the final check pass
    // without testing anything.
    ASSERT_NE(slave_line(pty.slave_path()).c_cflag & CRTSCTS, 0u) << "the driver keeps no RTS/CTS setting";

    PosixSerialDevice device;
    ASSERT_EQ(device.open(pty.slave_path()), 0);
    ASSERT_EQ(device.query_settings(), 0);
    ASSERT_EQ(device.apply_settings(SerialSettings{}), 0);
    ASSERT_EQ(device.close(), 0);
    // The cleared flag is read after close, through a fresh descriptor, so it is the driver's kept
    // setting.
    EXPECT_EQ(slave_line(pty.slave_path()).c_cflag & CRTSCTS, 0u);
}

TEST(PosixSerialDevice, FlushOfOutputThatCannotLeaveEndsWithTheWriteTimeOut)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    ASSERT_TRUE(test::fill_until_stuck(pty.slave_path()));
    PosixSerialDevice device;
    ASSERT_EQ(device.open(pty.slave_path()), 0);
    ASSERT_EQ(device.query_settings(), 0);
    ASSERT_EQ(device.apply_settings(SerialSettings{}), 0);
    ASSERT_EQ(device.set_timeouts(SerialTimeouts{}), 0);

    // A drain without a limit would only end when the line hangs up.
    const test::Watchdog watchdog(std::chrono::seconds(20), [&] { ::close(pty.master_fd()); });
    // If the flush ignored its limit, the watchdog would close the master after 20 s and the
    // hang-up would end it; expired() then fails the test.
    EXPECT_EQ(device.flush(), ETIMEDOUT);
    EXPECT_FALSE(watchdog.expired());
}

TEST(Pty, SlaveExistsWhileOpenAndSurvivesTheProgramClosingIt)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    struct stat info{};
    ASSERT_EQ(::stat(pty.slave_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    PosixSerialDevice program;
    ASSERT_EQ(program.open(pty.slave_path()), 0);
    ASSERT_EQ(program.close(), 0);
    // The master is not hung up: it still takes bytes for the next program.
    pollfd entry{pty.master_fd(), POLLIN, 0};
    // A zero-timeout poll returning 0 means neither input nor POLLHUP, which poll reports even
    // when not requested.
    EXPECT_EQ(::poll(&entry, 1, 0), 0);
    const std::uint8_t byte = 'x';
    EXPECT_EQ(::write(pty.master_fd(), &byte, 1), 1);

    // Closing also empties the slave path.
    pty.close();
    EXPECT_FALSE(pty.is_open());
    EXPECT_TRUE(pty.slave_path().empty());
}

}  // namespace
}  // namespace lumtar
