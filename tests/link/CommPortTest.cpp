/*
 * Tests TCommPort, mostly over SimLine, a simulated line in virtual time, and over a pseudo
 * terminal where real device behaviour is needed. The tests pin down the ECommError codes: 7 for
 * any transfer on a closed port, 6 for renaming an open port, 8 for a refused open and 13 for a
 * flush that cannot drain. They also cover the line settings and time-outs that open applies, and
 * how block, byte and line reads end. Writes, discards and purges are checked to act on exactly
 * the bytes given. serial_error_report is checked to name the group that owns a refused device
 * node.
 */
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "link/PortDoctor.h"
#include "platform/PortLock.h"
#include "platform/Pty.h"
#include "support/SimLine.h"
#include "support/StuckOutput.h"
#include "support/Watchdog.h"

namespace lumtar {
namespace {

using test::SimLine;

constexpr int kPermissionGroup = 964;

// Runs one operation and returns the code of the ECommError it throws, or 0 when it returns
// normally. Exceptions of any other type pass through.
std::uint8_t code_of(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const ECommError& error) {
        return error.code();
    }
    return 0;
}

TEST(CommPort, EveryTransferOnAClosedPortFailsWithCode7)
{
    // The false argument leaves the port closed, whereas a default SimLine comes up open.
    SimLine line(SimLine::quiet(), false);
    TCommPort& port = line.port;
    char buffer[8];
    const std::function<void()> operations[] = {
        [&] { port.write_block("x", 1); },      [&] { port.write_text("x"); },
        [&] { port.write_byte('x'); },          [&] { port.read_block(buffer, 1); },
        [&] { port.read_byte(); },              [&] { port.read_line(buffer, sizeof buffer); },
        [&] { port.discard(1); },               [&] { port.bytes_waiting(); },
        [&] { port.purge(); },                  [&] { port.flush(); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(code_of(operation), 7);
    EXPECT_EQ(ECommError(7, 0).describe(), "Port nie jest otwarty");
}

TEST(CommPort, OpenAppliesTheLineAndIsIdempotent)
{
    SimLine line;
    EXPECT_TRUE(line.port.is_open());
    // A second open on a port that is already open succeeds without throwing.
    EXPECT_NO_THROW(line.port.open());
    const SerialSettings settings = line.device->settings();
    EXPECT_EQ(settings.baud, 9600u);
    EXPECT_EQ(settings.data_bits, 8);
    EXPECT_EQ(settings.parity, 0);
    EXPECT_EQ(settings.stop_bits, 0);
    const SerialTimeouts timeouts = line.device->timeouts();
    EXPECT_EQ(timeouts.read_interval, 250u);
    EXPECT_EQ(timeouts.read_total_multiplier, 100u);
    EXPECT_EQ(timeouts.read_total_constant, 15u);
    EXPECT_EQ(timeouts.write_total_multiplier, 2u);
    EXPECT_EQ(timeouts.write_total_constant, 250u);
    EXPECT_TRUE(line.device->modem_lines_raised());

    // Renaming an open port fails with code 6. Once the port is closed, the same call takes
    // effect.
    EXPECT_EQ(code_of([&] { line.port.set_port_name("/dev/ttyS1"); }), 6);
    line.port.close();
    EXPECT_FALSE(line.port.is_open());
    line.port.set_port_name("/dev/ttyS1");
    EXPECT_EQ(line.port.port_name(), "/dev/ttyS1");
}

TEST(CommPort, RefusedOpenNamesTheSystemReasonAndTheOwningGroup)
{
    SimLine line(SimLine::quiet(), false);
    line.device->fail_open(ENOENT);
    line.port.set_port_name("/dev/ttyUSB7");
    try {
        line.port.open();
        FAIL() << "open succeeded";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.code(), 8);
        EXPECT_EQ(error.system_error(), static_cast<std::uint32_t>(ENOENT));
        EXPECT_EQ(error.describe(), std::string("Port jest już otwarty - /dev/ttyUSB7: ") + std::strerror(ENOENT));
    }
    EXPECT_FALSE(line.port.is_open());

    // Permission refused: the report's advice names the group that owns the device node.
    char path[] = "/tmp/lumtar-device-XXXXXX";
    // mkstemp makes a real file at this path, which stat can read the owning group of. The error
    // itself is then built directly with EACCES and that path.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(chmod(path, 0660), 0);
    struct stat info{};
    ASSERT_EQ(stat(path, &info), 0);
    const ECommError refused(8, EACCES, path);
    const Message report = serial_error_report(refused);
    // The report is built before the file is removed, since its advice names the group that owns
    // the path.
    unlink(path);
    EXPECT_NE(refused.describe().find(std::strerror(EACCES)), std::string::npos) << refused.describe();
    const group* owner = getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::vector<Message::Part>& parts = report.parts();
    // The report must hold the catalogue part kPermissionGroup, followed by a literal part (key
    // -1) that carries the group's name.
    const auto named = std::find(parts.begin(), parts.end(), Message::Part{kPermissionGroup, {}});
    ASSERT_NE(named, parts.end());
    ASSERT_NE(named + 1, parts.end());
    EXPECT_EQ(*(named + 1), (Message::Part{-1, owner->gr_name}));
}

// A port another program holds names that program, so the user knows what to close.
TEST(CommPort, APortInUseNamesItsHolder)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    TCommPort first;
    TCommPort second;
    first.set_port_name(pty.slave_path());
    second.set_port_name(pty.slave_path());
    first.open();
    try {
        second.open();
        FAIL() << "a second owner was let in";
    } catch (const ECommError& error) {
        EXPECT_EQ(error.system_error(), static_cast<std::uint32_t>(EBUSY));
        // The holder's name is checked only where the lock folder is writable; elsewhere only
        // EBUSY is expected.
        if (::access(PortLock::kLockFolder, W_OK) == 0) {
            EXPECT_NE(error.describe().find("(in use by "), std::string::npos) << error.describe();
        }
    }
}

TEST(CommPort, ShortBlockReadEndsOnTheIntervalAndMarksTheEnd)
{
    SimLine line;
    // 11 of the 20 requested bytes arrive at once, and nothing follows them.
    line.arrive("ABCDEFGHIJK", 0);  // 11 of 20
    std::array<std::uint8_t, 20> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(line.port.read_block(buffer.data(), buffer.size()), 11u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 11), "ABCDEFGHIJK");
    // The byte after the last one read is set to 0, and the rest of the buffer keeps its fill
    // value.
    EXPECT_EQ(buffer[11], 0);
    EXPECT_EQ(buffer[12], 0xEE);
    EXPECT_EQ(line.clock.now_ms(), 250u);  // the gap after the last byte, not the total time-out
}

TEST(CommPort, ReadsGiveUpAfterTheTotalTimeOut)
{
    SimLine line;
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(line.port.read_block(buffer.data(), 4), 0u);
    // With no byte arriving, a block read waits read_total_constant plus read_total_multiplier for
    // each byte asked: 15 + 100 × 4 = 415 ms. read_byte then waits 15 + 100 × 1 = 115 ms more, 530
    // ms in all.
    EXPECT_EQ(line.clock.now_ms(), 15u + 100u * 4);
    EXPECT_EQ(line.port.read_byte(), std::nullopt);
    EXPECT_EQ(line.clock.now_ms(), 415u + 115u);
}

struct LineCase {
    const char* name;
    std::string input;
    std::size_t capacity;
    std::size_t result;
    std::string text;
    std::size_t left_waiting;
};

TEST(CommPort, ReadLine)
{
    // Capacity includes the terminating zero, so 11 holds at most 10 characters. The result counts
    // a closing carriage return: "AT+PCPROG\r\n" stores 9 characters, returns 10 and leaves the
    // line feed waiting. Line feeds inside a line are dropped, and capacity 0 consumes nothing.
    const LineCase cases[] = {
        {"announcement keeps its line feed", "AT+PCPROG\r\n", 11, 10, "AT+PCPROG", 1},
        {"empty queue", "", 11, 0, "", 0},
        {"capacity reached", "ABCDEFGHIJKL", 11, 11, "ABCDEFGHIJ", 1},
        {"line feeds dropped", "\nA\nB\r", 11, 3, "AB", 0},
        {"carriage return at capacity", "ABCDEFGHIJ\r", 11, 11, "ABCDEFGHIJ", 0},
        {"broken off line ends at the silence", "AT+P", 11, 4, "AT+P", 0},
        {"capacity zero", "AB\r", 0, 0, "", 3},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine line;
        line.arrive(c.input, 0);
        std::array<char, 16> buffer;
        buffer.fill('#');
        EXPECT_EQ(line.port.read_line(buffer.data(), c.capacity), c.result);
        // With capacity 0 the buffer holds no terminated text, so it is not compared.
        if (c.capacity > 0) {
            EXPECT_EQ(std::string(buffer.data()), c.text);
        }
        EXPECT_EQ(line.port.bytes_waiting(), c.left_waiting);
    }
}

TEST(CommPort, ReadLineNeverWaitsForAFirstByteButDropsALeftOverLineFeed)
{
    SimLine line;
    line.arrive("AT+PCPROG\r\n", 0);
    line.arrive("OK\r", 500);
    char buffer[11];
    EXPECT_EQ(line.port.read_line(buffer, sizeof buffer), 10u);
    // The leftover line feed is dropped, then no byte comes within the interval, so 0 is returned
    // and nothing is left waiting.
    EXPECT_EQ(line.port.read_line(buffer, sizeof buffer), 0u);  // the line feed, then silence
    EXPECT_EQ(line.port.bytes_waiting(), 0u);
    const std::uint64_t before = line.clock.now_ms();
    // With nothing waiting, the read returns at once and the clock does not move.
    EXPECT_EQ(line.port.read_line(buffer, sizeof buffer), 0u);
    EXPECT_EQ(line.clock.now_ms(), before);
    // Moving the clock 400 ms from that point brings in the "OK\r" due at 500 ms, as the next
    // read's result of 3 requires.
    line.clock.advance(400);
    EXPECT_EQ(line.port.read_line(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "OK");
}

TEST(CommPort, WritesReachTheModuleAsGiven)
{
    SimLine line;
    // A zero length writes nothing, even with a null pointer.
    line.port.write_block(nullptr, 0);
    line.port.write_block("abc", 0);
    EXPECT_EQ(line.sent(), "");
    line.port.write_text("AT+PCPROG\r\nOK\r\n");
    line.port.write_byte(0);
    line.port.write_block("\xFF\x01", 2);
    // 15 text bytes, one zero byte and two block bytes make 18. The explicit length keeps the zero
    // byte inside the expected string.
    EXPECT_EQ(line.sent(), std::string("AT+PCPROG\r\nOK\r\n\0\xFF\x01", 18));
}

TEST(CommPort, DiscardAndPurgeDropWaitingBytes)
{
    SimLine line;
    line.arrive("12345", 0);
    // discard(0) drops nothing, while discard(2) drops "12", so the next byte read is '3'.
    line.port.discard(0);
    EXPECT_EQ(line.port.bytes_waiting(), 5u);
    line.port.discard(2);
    EXPECT_EQ(line.port.read_byte(), '3');
    line.port.purge();
    EXPECT_EQ(line.port.bytes_waiting(), 0u);
}

TEST(CommPort, FlushThatCannotDrainIsAFlushErrorWithTheTimeOut)
{
    Pty pty;
    ASSERT_EQ(pty.open(), 0);
    // The terminal's output is filled until it takes no more, so a flush has nothing it can drain.
    ASSERT_TRUE(test::fill_until_stuck(pty.slave_path()));
    TCommPort port;
    port.set_port_name(pty.slave_path());
    port.open();
    // If flush hangs, closing the master after 20 seconds ends it, and expired() then fails the
    // test instead of the run stalling.
    const test::Watchdog watchdog(std::chrono::seconds(20), [&] { ::close(pty.master_fd()); });
    std::uint8_t code = 0;
    std::uint32_t system_error = 0;
    try {
        port.flush();
    } catch (const ECommError& error) {
        code = error.code();
        system_error = error.system_error();
    }
    EXPECT_FALSE(watchdog.expired());
    EXPECT_EQ(code, 13);
    EXPECT_EQ(system_error, static_cast<std::uint32_t>(ETIMEDOUT));
    // A flush time-out leaves the port open.
    EXPECT_TRUE(port.is_open());
}

}  // namespace
}  // namespace lumtar
