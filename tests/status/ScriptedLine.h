#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "link/CommPort.h"
#include "link/Primitives.h"
#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace lumtar::test {

// A serial device whose input is scripted up front: the readers under test see the bytes of
// one module message (and whatever follows it) and nothing else.
class ScriptedDevice final : public SerialDevice {
public:
    explicit ScriptedDevice(std::deque<std::uint8_t>& input) : input_(input) {}

    int open(const std::string&) override { return 0; }
    int close() override { return 0; }
    int apply_settings(const SerialSettings&) override { return 0; }
    int set_queue_sizes(std::size_t, std::size_t) override { return 0; }
    int set_timeouts(const SerialTimeouts&) override { return 0; }
    void raise_modem_lines() override {}
    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override
    {
        received = std::min(count, input_.size());
        std::copy_n(input_.begin(), received, buffer);
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(received));
        return 0;
    }
    int write(const std::uint8_t*, std::size_t) override { return 0; }
    int bytes_waiting(std::size_t& count) override
    {
        count = input_.size();
        return 0;
    }
    int purge() override { return 0; }
    int flush() override { return 0; }

private:
    std::deque<std::uint8_t>& input_;
};

// An open port on a scripted device, with a virtual clock.
struct ScriptedLine {
    std::deque<std::uint8_t> input;
    VirtualClock clock;
    TCommPort port{std::make_unique<ScriptedDevice>(input)};
    Primitives io{port, clock};

    ScriptedLine() { port.open(); }
    void feed(const std::vector<std::uint8_t>& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    void feed(std::string_view text) { input.insert(input.end(), text.begin(), text.end()); }
};

}  // namespace lumtar::test
