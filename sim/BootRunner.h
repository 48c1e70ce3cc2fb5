#pragma once

#include <functional>

#include "platform/Pty.h"
#include "sim/Bootloader.h"

namespace lumtar::sim {

// Serves a Bootloader on the master side of a pseudo-terminal in real time, each byte at its
// own nanosecond, so that a run at a wire rate takes the wire's time and no more.
class BootRunner {
public:
    BootRunner(Bootloader& bootloader, Pty& pty) : bootloader_(bootloader), pty_(pty) {}

    // Runs until should_stop() is true or the bootloader drops the line. 0, or the system error number that ended the service.
    int run(const std::function<bool()>& should_stop);

private:
    int write_due(std::uint64_t now_ns);
    int read_input();

    Bootloader& bootloader_;
    Pty& pty_;
};

// Nanoseconds on the steady clock.
std::uint64_t steady_now_ns();

}  // namespace lumtar::sim
