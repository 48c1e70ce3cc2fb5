#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace lumtar::fuzz {

// A serial device whose far end says the fuzz input and then nothing more. Writes go nowhere.
// A wait for input past the end of the script costs its whole time-out on the virtual clock at
// once, so that every time-out of the code under test is reached without a real wait.
class ScriptedDevice final : public SerialDevice {
public:
    ScriptedDevice(std::span<const std::uint8_t> script, VirtualClock& clock) : script_(script), clock_(clock) {}

    int open(const std::string&) override { return 0; }
    int close() override { return 0; }
    int apply_settings(const SerialSettings&) override { return 0; }
    int set_queue_sizes(std::size_t, std::size_t) override { return 0; }
    int set_timeouts(const SerialTimeouts&) override { return 0; }
    void raise_modem_lines() override {}
    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override
    {
        received = std::min(count, script_.size());
        std::copy_n(script_.begin(), received, buffer);
        script_ = script_.subspan(received);
        return 0;
    }
    int write(const std::uint8_t*, std::size_t) override { return 0; }
    int bytes_waiting(std::size_t& count) override
    {
        count = script_.size();
        return 0;
    }
    int purge() override { return 0; }
    int flush() override { return 0; }
    int wait_input(std::uint32_t timeout_ms) override
    {
        if (script_.empty())
            clock_.advance(timeout_ms);
        return 0;
    }

private:
    std::span<const std::uint8_t> script_;
    VirtualClock& clock_;
};

}  // namespace lumtar::fuzz
