#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "sim/EventMemory.h"

namespace CLI {
class App;
}

namespace lumtar::sim {

class SimModule;

// The event memory's command-line options of lumtar-sim.
struct EventSetup {
    std::optional<std::size_t> records;  // default: 200 long or 60 short records
    EventFaults faults;
    bool erase_answers_o = false;
};

void add_event_options(CLI::App& app, EventSetup& setup);

// The event memory of the simulated model with generated records, attached to the module.
std::unique_ptr<EventMemory> attach_events(SimModule& module, const SimOptions& options, const EventSetup& setup);

}  // namespace lumtar::sim
