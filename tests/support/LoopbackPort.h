#pragma once

#include <memory>

#include "link/CommPort.h"
#include "platform/Clock.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"

namespace lumtar::test {

// A port (not yet open) whose far end is the simulated module, in the clock's time; device
// is set to its loopback, through which a test may look inside the module.
inline std::shared_ptr<TCommPort> loopback_port(sim::SimModule& module, Clock& clock, sim::LoopbackDevice*& device)
{
    auto loopback = std::make_unique<sim::LoopbackDevice>(module, clock);
    device = loopback.get();
    return std::make_shared<TCommPort>(std::move(loopback));
}

}  // namespace lumtar::test
