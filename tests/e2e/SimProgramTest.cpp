/*
 * Runs the simulator program as its own process and talks to it over a real serial device. The
 * first case checks the link the simulator creates, closing and reopening the port, and removal of
 * the link on stop. The second checks that a disconnect fault makes reads fail. Each waits for the
 * module's announcement before it sends anything.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/PosixSerialDevice.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

using test::SimProcess;

// Reads until the text has come or the module has been quiet for a while.
std::string read_until(PosixSerialDevice& device, const std::string& text)
{
    std::string got;
    // At most 40 reads of up to 10 bytes each, so a module that never sends the text still ends
    // the wait. The first read error also ends it and keeps what came.
    for (int round = 0; round < 40 && got.find(text) == std::string::npos; ++round) {
        std::uint8_t buffer[10];
        std::size_t received = 0;
        if (device.read(buffer, sizeof buffer, received) != 0)
            break;
        got.append(buffer, buffer + received);
    }
    return got;
}

TEST(SimProgram, ServesThroughALinkAndRemovesItWhenStopped)
{
    const std::string link = "/tmp/lumtar-sim-test-" + std::to_string(getpid());
    SimProcess sim(LUMTAR_SIM, {"--link", link, "--announce-ms", "200"});
    char target[256] = {};
    // The link must be a symbolic link whose target is the device the simulator reports. It is
    // read into at most 255 bytes, so the zeroed buffer stays terminated.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(sim.device(), target);

    // The port can be closed and opened again while the simulator goes on serving.
    for (int pass = 0; pass < 2; ++pass) {
        PosixSerialDevice device;
        ASSERT_EQ(device.open(link), 0);
        ASSERT_EQ(device.apply_settings(SerialSettings{}), 0);
        EXPECT_NE(read_until(device, "AT+PCPROG\r").find("AT+PCPROG\r"), std::string::npos) << pass;
        EXPECT_EQ(device.close(), 0);
    }
    EXPECT_EQ(sim.stop(), 0);
    struct stat info{};
    // After a clean stop the link itself is gone, so lstat fails, since it does not follow links.
    EXPECT_NE(lstat(link.c_str(), &info), 0);
}

TEST(SimProgram, DisconnectFaultDropsTheLine)
{
    SimProcess sim(LUMTAR_SIM, {"--announce-ms", "200", "--disconnect-after", "1"});
    PosixSerialDevice device;
    ASSERT_EQ(device.open(sim.device()), 0);
    ASSERT_EQ(device.apply_settings(SerialSettings{}), 0);
    ASSERT_NE(read_until(device, "AT+PCPROG\r").find("AT+PCPROG\r"), std::string::npos);
    const std::string reply = "AT+PCPROG\r\nOK\r\nt";
    ASSERT_EQ(device.write(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()), 0);
    // Answering the announcement and sending one poll gets a T back. The next poll then finds the
    // line dropped, and a read reports an error within 40 tries.
    EXPECT_NE(read_until(device, "T").find('T'), std::string::npos);

    const std::uint8_t poll = 't';
    ASSERT_EQ(device.write(&poll, 1), 0);
    std::uint8_t buffer[16];
    std::size_t received = 0;
    int error = 0;
    for (int round = 0; round < 40 && error == 0; ++round)
        error = device.read(buffer, sizeof buffer, received);
    EXPECT_NE(error, 0);
    EXPECT_EQ(sim.stop(), 0);
}

}  // namespace
}  // namespace lumtar
