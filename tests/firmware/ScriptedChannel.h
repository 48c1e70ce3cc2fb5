#pragma once

#include <cerrno>
#include <deque>
#include <memory>
#include <vector>

#include "firmware/BootChannel.h"
#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace lumtar::firmware_test {

// A line whose far end says only what the test scripted, at once, and keeps what it was sent.
// It cannot wait for input: an empty script costs the channel its whole wait on the clock.
class ScriptedDevice final : public SerialDevice {
public:
    // Kept apart so that a test still sees them once the channel has dropped the device.
    struct Line {
        std::deque<std::uint8_t> script;
        std::vector<std::uint8_t> written;
    };
    std::shared_ptr<Line> line = std::make_shared<Line>();
    std::deque<std::uint8_t>& script = line->script;
    std::vector<std::uint8_t>& written = line->written;
    int open_error = 0;

    int open(const std::string&) override { return open_error; }
    int close() override { return 0; }
    int apply_settings(const SerialSettings&) override { return 0; }
    int set_queue_sizes(std::size_t, std::size_t) override { return 0; }
    int set_timeouts(const SerialTimeouts&) override { return 0; }
    void raise_modem_lines() override {}
    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override
    {
        for (received = 0; received < count && !script.empty(); ++received) {
            buffer[received] = script.front();
            script.pop_front();
        }
        return 0;
    }
    int write(const std::uint8_t* data, std::size_t count) override
    {
        written.insert(written.end(), data, data + count);
        return 0;
    }
    int bytes_waiting(std::size_t& count) override
    {
        count = script.size();
        return 0;
    }
    int purge() override { return 0; }
    int flush() override { return 0; }
};

// An open channel over a scripted device in virtual time.
struct ScriptedChannel {
    VirtualClock clock;
    ScriptedDevice* device;
    BootChannel channel;

    ScriptedChannel() : ScriptedChannel(std::make_unique<ScriptedDevice>()) {}

    void say(std::initializer_list<std::uint8_t> bytes) { device->script.insert(device->script.end(), bytes); }

private:
    explicit ScriptedChannel(std::unique_ptr<ScriptedDevice> made)
        : device(made.get()), channel(std::move(made), clock)
    {
        channel.open("/dev/ttyS0", BootChannel::kBaud);
    }
};

}  // namespace lumtar::firmware_test
