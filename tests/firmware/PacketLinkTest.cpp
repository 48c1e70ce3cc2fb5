/*
 * Tests PacketLink over a ScriptedChannel. frame_packet wraps a body in a frame. confirmed_command
 * sends a frame, asks for status and judges the reply. download sends the DOWNLOAD command and
 * then each data packet as a confirmed command, reporting failures as log lines and -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "firmware/PacketLink.h"
#include "firmware/ScriptedChannel.h"
#include "support/RecordingObserver.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using firmware_test::ScriptedChannel;

struct LogSink final : FirmwareSink {
    std::vector<std::string> lines;
    void firmware_log(const Message& line) override { lines.push_back(line.parts().at(0).literal); }
};

// Members are built in declaration order, so line, log and observer exist before report and link
// take them.
struct PacketRig {
    ScriptedChannel line;
    test::RecordingObserver observer;
    LogSink log;
    BootReport report{log, observer};
    PacketLink link{line.channel, report};
};

TEST(PacketFraming, KnownAnswers)
{
    struct Case {
        Bytes body;
        Bytes frame;
    };
    // A frame is the body length plus 2, then the low byte of the body's sum, then the body. For
    // example, 0x24 + 0xFF + 0x02 = 0x125, which gives 0x25.
    const Case cases[] = {
        {download_command(2048, 300), {0x0B, 0x56, 0x21, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x2C}},
        {{'#'}, {0x03, 0x23, 0x23}},
        {{'%'}, {0x03, 0x25, 0x25}},
        {{'$', 0xFF, 0x02}, {0x05, 0x25, 0x24, 0xFF, 0x02}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_packet(c.body), c.frame);
}

TEST(PacketLink, ConfirmedCommandExchange)
{
    PacketRig rig;
    // ACK after zero bytes, ACK, then the status reply 0x40 after a zero byte.
    rig.line.say({0x00, 0xCC, 0xCC, 0x00, 0x03, 0x40, 0x40});
    EXPECT_EQ(rig.link.confirmed_command(Bytes{'$', 0x11}), 0);
    // The written bytes are the command frame, then the framed '#' status request, then one ACK
    // for the status reply.
    EXPECT_EQ(rig.line.device->written, (Bytes{0x04, 0x35, '$', 0x11, 0x03, 0x23, 0x23, 0xCC}));
    EXPECT_TRUE(rig.log.lines.empty());
}

TEST(PacketLink, ConfirmedCommandFailures)
{
    struct Case {
        const char* name;
        Bytes replies;
        std::vector<std::string> lines;
        Bytes last_written;  // the PC's answer to the status reply, if any
    };
    // 0xCC is an ACK and 0x33 a NAK. A reply with a bad checksum is NAK'd, while a well-framed
    // reply that is not a single status byte is ACK'd. A size byte of 1 gets no answer at all.
    const Case cases[] = {
        {"command NAK'd", {0x33}, {}, {}},
        {"status request NAK'd", {0xCC, 0x33}, {"Failed to Get Status"}, {}},
        {"no status reply", {0xCC, 0xCC}, {"Nieudane odebranie pakietu"}, {}},
        {"status reply with a wrong checksum", {0xCC, 0xCC, 0x03, 0x41, 0x40}, {"Nieudane odebranie pakietu"}, {0x33}},
        {"status reply too long", {0xCC, 0xCC, 0x04, 0x80, 0x40, 0x40}, {"Nieudane odebranie pakietu"}, {0xCC}},
        {"size byte 1", {0xCC, 0xCC, 0x01, 0x00}, {"Nieudane odebranie pakietu"}, {}},
        {"empty status reply", {0xCC, 0xCC, 0x02, 0x00}, {"Nieudane odebranie pakietu"}, {0xCC}},
        {"failure code", {0xCC, 0xCC, 0x03, 0x41, 0x41}, {"Failed to get download command Return Code:65"}, {0xCC}},
    };
    for (const Case& c : cases) {
        PacketRig rig;
        rig.line.device->script.assign(c.replies.begin(), c.replies.end());
        EXPECT_EQ(rig.link.confirmed_command(Bytes{'#'}), -1) << c.name;
        EXPECT_EQ(rig.log.lines, c.lines) << c.name;
        const Bytes& written = rig.line.device->written;
        // The status request follows only when the command was ACK'd, which every case but the
        // first scripts.
        const Bytes sent_packets = c.replies.size() > 1 ? Bytes{3, '#', '#', 3, '#', '#'} : Bytes{3, '#', '#'};
        EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(sent_packets.size()), written.end()),
                  c.last_written)
            << c.name;
    }
}

// The data packets a download sends, one after another.
std::vector<std::size_t> data_packet_sizes(const Bytes& written)
{
    // Steps frame by frame using the size bytes and skips lone ACKs. It counts the frames whose
    // body starts with '$', each of which holds '$' plus one chunk.
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at + 2 < written.size();) {
        if (written[at] == 0xCC) {
            ++at;
            continue;
        }
        if (written[at + 2] == '$')
            sizes.push_back(written[at] - 2u);
        at += written[at];
    }
    return sizes;
}

TEST(PacketLink, DownloadCutsTheImageInto64ByteChunks)
{
    struct Case {
        std::size_t length;
        std::vector<std::size_t> bodies;
        std::vector<int> gauge;
    };
    // The gauge reads bytes sent × 100 / length before each packet. For 65 bytes, 6400 / 65 gives
    // 98. An empty image still sends a packet holding only '$'.
    const Case cases[] = {
        {0, {1}, {0}},
        {64, {65}, {0}},
        {65, {65, 2}, {0, 98}},
        {200, {65, 65, 65, 9}, {0, 32, 64, 96}},
    };
    for (const Case& c : cases) {
        PacketRig rig;
        for (std::size_t i = 0; i < c.bodies.size() + 1; ++i)
            rig.line.say({0xCC, 0xCC, 0x03, 0x40, 0x40});
        const Bytes image(c.length, 0x5A);
        EXPECT_EQ(rig.link.download(image, 0x800), 0) << c.length;
        EXPECT_EQ(data_packet_sizes(rig.line.device->written), c.bodies) << c.length;
        EXPECT_EQ(rig.observer.snapshot().gauges, c.gauge) << c.length;
    }
}

TEST(PacketLink, DownloadFailuresAreLoggedAndNothingIsResent)
{
    PacketRig refused;
    refused.line.say({0x33});
    EXPECT_EQ(refused.link.download(Bytes(10, 1), 0x800), -1);
    EXPECT_EQ(refused.log.lines, std::vector<std::string>{"Nieudane wyslanie polecenia DOWNLOAD"});

    PacketRig data;
    // One data packet on the line shows that the NAK'd packet is not sent again.
    data.line.say({0xCC, 0xCC, 0x03, 0x40, 0x40, 0x33});
    EXPECT_EQ(data.link.download(Bytes(100, 1), 0x800), -1);
    EXPECT_EQ(data.log.lines, std::vector<std::string>{"Nieudane wyslanie pakietu danych"});
    EXPECT_EQ(data_packet_sizes(data.line.device->written).size(), 1u);
}

}  // namespace
}  // namespace lumtar
