#pragma once

#include <memory>
#include <string>

#include "sim/ConfigMemory.h"

namespace CLI {
class App;
}

namespace lumtar::sim {

class SimModule;

// The configuration memory's command-line options of lumtar-sim.
struct MemorySetup {
    MemoryFaults faults;
    std::string file;  // the memory is written here at start and after every write
};

void add_memory_options(CLI::App& app, MemorySetup& setup);

// The memory of the simulated model, attached to the module; it saves itself to the setup's
// file when one is named.
std::unique_ptr<ConfigMemory> attach_memory(SimModule& module, const SimOptions& options, const MemorySetup& setup);

}  // namespace lumtar::sim
