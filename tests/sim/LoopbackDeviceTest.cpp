/*
 * Tests LoopbackDevice, which connects a SimModule to the serial-device calls under a VirtualClock
 * instead of real time. Loopback builds the clock, the module and the device, and sets the default
 * timeouts. Its read helper returns what one device read delivers. Reads move the clock forward
 * themselves rather than sleep, so the clock's reading afterwards shows how long a read waited.
 * The tests cover bytes lost before the open, the total read time-out, program bytes reaching the
 * module, a dropped line and a forced open failure.
 */
#include <array>
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "sim/LoopbackDevice.h"

namespace lumtar::sim {
namespace {

// The members are built in declaration order: clock, then module, then device, which takes both of
// them.
struct Loopback {
    explicit Loopback(SimOptions options = {}) : module(std::move(options)), device(module, clock)
    {
        device.set_timeouts(SerialTimeouts{});
    }
    std::string read(std::size_t count)
    {
        std::array<std::uint8_t, 64> buffer{};
        std::size_t received = 0;
        EXPECT_EQ(device.read(buffer.data(), count, received), 0);
        // count must not exceed the 64-byte buffer.
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received));
    }

    VirtualClock clock;
    SimModule module;
    LoopbackDevice device;
};

TEST(LoopbackDevice, WhatTheModuleSentBeforeTheOpenIsLost)
{
    Loopback line;
    line.clock.advance(4000);  // the announcements at 0 and 2500 went nowhere
    ASSERT_EQ(line.device.open("sim"), 0);
    std::size_t waiting = 99;
    ASSERT_EQ(line.device.bytes_waiting(waiting), 0);
    EXPECT_EQ(waiting, 0u);
    // The next one starts at 5000 and the read waits for it.
    EXPECT_EQ(line.read(10), "AT+PCPROG\r");
    // 5000, the turnaround and ten byte times: the read ends the moment its tenth byte arrives.
    EXPECT_EQ(line.clock.now_ms(), 5000u + SimModule::kTurnaroundMs + 10 * SimModule::kByteMs);
}

TEST(LoopbackDevice, ReadWaitsAtMostTheTotalTimeOut)
{
    SimOptions quiet;
    // A period of 0 stops the announcements, so nothing arrives and the read waits out the whole
    // limit.
    quiet.announce_period_ms = 0;
    Loopback line(quiet);
    ASSERT_EQ(line.device.open("sim"), 0);
    EXPECT_EQ(line.read(3), "");
    // For 3 bytes the limit is 15 ms plus 100 ms per byte: 15 + 300.
    EXPECT_EQ(line.clock.now_ms(), 15u + 300u);
}

TEST(LoopbackDevice, ProgramBytesReachTheModuleAndTheLineCanDrop)
{
    SimOptions options;
    // With 0, the first poll after the session opens drops the line, so the next write and the
    // waiting count both fail with EIO.
    options.disconnect_after = 0;
    Loopback line(options);
    ASSERT_EQ(line.device.open("sim"), 0);
    line.clock.advance(100);
    const std::string reply = "AT+PCPROG\r\nOK\r\n";
    // The module is already in session when write returns, with no clock movement.
    ASSERT_EQ(line.device.write(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()), 0);
    EXPECT_EQ(line.module.state(), SimModule::State::Session);
    const std::uint8_t poll = 't';
    EXPECT_EQ(line.device.write(&poll, 1), 0);
    EXPECT_EQ(line.device.write(&poll, 1), EIO);
    std::size_t waiting = 0;
    EXPECT_EQ(line.device.bytes_waiting(waiting), EIO);
}

TEST(LoopbackDevice, RefusedOpen)
{
    Loopback line;
    line.device.fail_open(EACCES);
    EXPECT_EQ(line.device.open("sim"), EACCES);
    // A code of 0 removes the forced failure.
    line.device.fail_open(0);
    EXPECT_EQ(line.device.open("sim"), 0);
}

}  // namespace
}  // namespace lumtar::sim
