#pragma once

#include "sim/LineFaults.h"

namespace CLI {
class App;
}

namespace lumtar::sim {

// The command-line options of lumtar-sim for the faults of one operation's reply.
void add_line_fault_options(CLI::App& app, LineFaults& faults);

}  // namespace lumtar::sim
