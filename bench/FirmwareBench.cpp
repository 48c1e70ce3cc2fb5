// Firmware download speed over a pseudo-terminal against the simulated bootloader sending at
// the wire rate, in real time: a 60 KB image in the packet dialect at 115200 baud, and the
// page dialect's 112 pages of 64 bytes at 9600 baud. Reported as the time taken over the
// time every byte exchanged (acknowledgements, status packets, requests and CRCs included)
// takes on the wire. Goal: 1.10 or less; a 1 ms sleep-and-poll loop would be near 2.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "firmware/BootChannel.h"
#include "firmware/PacketLink.h"
#include "firmware/PageDialect.h"
#include "link/CommPort.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"
#include "platform/PosixSerialDevice.h"
#include "platform/Pty.h"
#include "sim/BootRunner.h"
#include "sim/Bootloader.h"

namespace {

using namespace lumtar;
using Steady = std::chrono::steady_clock;

constexpr std::size_t kPacketImage = 60 * 1024;
constexpr std::uint8_t kPageType = 10;
constexpr int kPages = 112;
constexpr int kPageSize = 64;

class QuietObserver final : public LinkObserver {
public:
    void status(int, const Message&) override {}
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind, const Message&, const Message&) override {}
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}
};

struct QuietSink final : FirmwareSink {
    void firmware_log(const Message&) override {}
};

// A bootloader served on its own thread for as long as the object lives.
class ServedBootloader {
public:
    ServedBootloader(sim::BootDialect dialect, std::uint8_t type, std::uint32_t baud)
    {
        pty_.open();
        sim::BootOptions options;
        options.dialect = dialect;
        options.accepted_type = type;
        options.wire_baud = baud;
        bootloader_ = std::make_unique<sim::Bootloader>(options, sim::steady_now_ns());
        thread_ = std::thread([this] {
            sim::BootRunner runner(*bootloader_, pty_);
            runner.run([this] { return stop_.load(); });
        });
    }
    ~ServedBootloader()
    {
        stop_.store(true);
        thread_.join();
    }
    std::string device() const { return pty_.slave_path(); }

private:
    Pty pty_;
    std::unique_ptr<sim::Bootloader> bootloader_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double seconds(Steady::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void report(const char* name, std::uint32_t baud, std::size_t wire_bytes, Steady::duration taken, bool ok)
{
    const double wire = static_cast<double>(wire_bytes) * 10.0 / baud;
    std::printf("%-34s %s  %zu bytes on the wire: %.3f s wire, %.3f s taken, ratio %.3f\n", name,
                ok ? "ok    " : "FAILED", wire_bytes, wire, seconds(taken), seconds(taken) / wire);
}

void packet_dialect()
{
    ServedBootloader served(sim::BootDialect::Packet, 110, BootChannel::kBaud);
    SystemClock clock;
    QuietObserver observer;
    QuietSink sink;
    BootChannel channel(std::make_unique<PosixSerialDevice>(), clock);
    if (channel.open(served.device(), BootChannel::kBaud) != 0) {
        std::printf("packet dialect: cannot open %s\n", served.device().c_str());
        return;
    }
    while (channel.read_byte() != 'E') {
    }
    channel.write_byte('e');
    while (channel.read_byte() != 'B') {
    }
    channel.write_byte('b');
    channel.write_byte(110);
    const bool accepted = channel.read_byte() == 'O';
    const std::vector<std::uint8_t> image(kPacketImage, 0xA5);
    const BootReport boot{sink, observer};
    PacketLink link(channel, boot);
    const auto start = Steady::now();
    const bool ok = accepted && link.download(image, 0x800) == 0;
    const auto taken = Steady::now() - start;
    // DOWNLOAD with its status exchange, then per data packet its frame, ACK, status request,
    // ACK, status reply and the PC's ACK: 12 bytes around the data.
    const std::size_t packets = (kPacketImage + 63) / 64;
    report("packet dialect, 60 KB at 115200", BootChannel::kBaud, 20 + kPacketImage + packets * 12, taken, ok);
}

void page_dialect()
{
    constexpr std::uint32_t kBaud = 9600;
    ServedBootloader served(sim::BootDialect::Page, kPageType, kBaud);
    SystemClock clock;
    QuietObserver observer;
    QuietSink sink;
    TCommPort port;
    port.set_port_name(served.device());
    port.open();
    Primitives io(port, clock);
    const BootReport boot{sink, observer};
    PageDialect dialect(io, boot);
    const std::vector<std::uint8_t> image(static_cast<std::size_t>(kPages * kPageSize), 0x3C);
    bool ok = dialect.wait_for_byte('B', 2000);
    port.discard(port.bytes_waiting());
    io.send(kPageType);
    ok = ok && port.read_byte() == 'O';
    const auto start = Steady::now();
    ok = ok && dialect.transfer(image, {kPages, kPageSize});
    const auto taken = Steady::now() - start;
    // Per page: "s", "S", the page, two CRC bytes and "O".
    report("page dialect, 112 x 64 B at 9600", kBaud, static_cast<std::size_t>(kPages * (kPageSize + 5)), taken, ok);
}

}  // namespace

int main()
{
    packet_dialect();
    page_dialect();
    return 0;
}
