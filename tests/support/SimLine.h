#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "link/CommPort.h"
#include "link/Primitives.h"
#include "platform/Clock.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"

namespace lumtar::test {

// An open port whose far end is a simulated module, all in virtual time. The default module
// never announces itself, so a test decides exactly what arrives and when.
class SimLine {
public:
    static sim::SimOptions quiet()
    {
        sim::SimOptions options;
        options.announce_period_ms = 0;
        return options;
    }

    explicit SimLine(sim::SimOptions options = quiet(), bool open = true)
        : module(std::move(options)), port(make_device())
    {
        if (open)
            port.open();
    }

    // Bytes that reach the port's input queue at the given virtual time.
    void arrive(std::string_view bytes, std::uint64_t at_ms)
    {
        device->inspect([&](sim::SimModule& m) {
            m.inject(bytes, at_ms);
            return 0;
        });
    }
    void arrive_now(std::string_view bytes) { arrive(bytes, clock.now_ms()); }

    // Everything the program has sent to the module.
    std::string sent()
    {
        return device->inspect([](sim::SimModule& m) { return std::string(m.received().begin(), m.received().end()); });
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::LoopbackDevice* device = nullptr;
    TCommPort port;
    Primitives io{port, clock};

private:
    std::unique_ptr<SerialDevice> make_device()
    {
        auto loopback = std::make_unique<sim::LoopbackDevice>(module, clock);
        device = loopback.get();
        return loopback;
    }
};

}  // namespace lumtar::test
