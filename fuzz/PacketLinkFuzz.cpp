// The bootloader's packet dialect with a bootloader that answers the fuzz input: a received
// packet never writes past its buffer nor beyond the length it reports, and a download's
// progress only climbs within 0..100, however the answers run.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "firmware/BootChannel.h"
#include "firmware/BootReport.h"
#include "firmware/FirmwareSink.h"
#include "firmware/PacketLink.h"
#include "fuzz/Require.h"
#include "fuzz/ScriptedDevice.h"
#include "link/LinkObserver.h"
#include "platform/Clock.h"

namespace {

using namespace lumtar;
using fuzz::require;

constexpr std::uint8_t kUntouched = 0xE7;
constexpr std::size_t kLargestImage = 3 * PacketLink::kDataCapacity;

class QuietSink final : public FirmwareSink {
public:
    void firmware_log(const Message&) override {}
};

// Keeps the gauge's course; everything else is dropped.
class GaugeObserver final : public LinkObserver {
public:
    void status(int, const Message&) override {}
    void gauge_visible(bool) override {}
    void gauge(int percent) override
    {
        require(percent >= last_ && percent <= 100);
        last_ = percent;
    }
    void message_box(BoxKind, const Message&, const Message&) override {}
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

private:
    int last_ = 0;
};

void receive_packets(PacketLink& link, std::size_t capacity, std::size_t script_size)
{
    std::array<std::uint8_t, PacketLink::kLargestBody + 1> memory{};
    // Every call takes a byte at least, so the script runs out within its size.
    for (std::size_t call = 0; call <= script_size; ++call) {
        std::ranges::fill(memory, kUntouched);
        std::size_t length = 0;
        const int result = link.receive_packet(std::span(memory).first(capacity), length);
        require(result == 0 || length == 0);
        require(length <= capacity);
        require(std::all_of(memory.begin() + static_cast<std::ptrdiff_t>(length), memory.end(),
                            [](std::uint8_t byte) { return byte == kUntouched; }));
        if (result != 0)
            return;
    }
    require(false);
}

}  // namespace

// The first byte chooses: even, receive packets into a buffer of (byte / 2) + 1 bytes; odd,
// download an image of byte / 2 bytes. The rest is what the bootloader says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> script(data + 1, size - 1);
    VirtualClock clock;
    BootChannel channel(std::make_unique<fuzz::ScriptedDevice>(script, clock), clock);
    require(channel.open("/dev/ttyS0", BootChannel::kBaud) == 0);
    QuietSink sink;
    GaugeObserver observer;
    const BootReport report{sink, observer};
    PacketLink link(channel, report);

    if ((data[0] & 1) == 0) {
        receive_packets(link, data[0] / 2 + 1u, script.size());
    } else {
        std::vector<std::uint8_t> image(std::min<std::size_t>(data[0] / 2, kLargestImage), 0x3C);
        const int result = link.download(image, 0x8000);
        require(result == 0 || result == -1);
    }
    return 0;
}
