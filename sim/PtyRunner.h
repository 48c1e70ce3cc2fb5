#pragma once

#include <functional>

#include "platform/Pty.h"
#include "sim/SimModule.h"

namespace lumtar::sim {

// Serves a SimModule on the master side of a pseudo-terminal in real time: what the program
// writes to the slave goes into the module, what the module sends goes out when it is due.
class PtyRunner {
public:
    PtyRunner(SimModule& module, Pty& pty) : module_(module), pty_(pty) {}

    // Runs until should_stop() is true or the module drops the line. 0, or the system error
    // number that ended the service.
    int run(const std::function<bool()>& should_stop);

private:
    int write_due(std::uint64_t now_ms);
    int read_input(std::uint64_t now_ms);

    SimModule& module_;
    Pty& pty_;
    std::uint32_t announcements_seen_ = 0;
};

// Milliseconds on the steady clock, the time base of a module served in real time.
std::uint64_t steady_now_ms();

}  // namespace lumtar::sim
