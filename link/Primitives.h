#pragma once

#include <cstddef>
#include <cstdint>

#include "link/CommPort.h"
#include "platform/Clock.h"

namespace lumtar {

// The timed request/response primitives every exchange is built from. All time-outs are in
// milliseconds and run on the given clock, so tests take them in virtual time. On the worker
// a "pumped wait" simply sleeps: the window has its own thread.
class Primitives {
public:
    Primitives(TCommPort& port, Clock& clock) : port_(port), clock_(clock) {}

    TCommPort& port() { return port_; }
    Clock& clock() { return clock_; }

    // Waits until the clock has advanced by the duration; returns the time that passed.
    std::uint64_t pumped_wait(std::uint32_t ms);
    // Up to timeout/2 rounds: a waiting byte equal to expected ends with true, any other is
    // dropped; otherwise a 2 ms wait.
    bool await_byte(std::uint8_t expected, std::uint32_t timeout_ms);
    // Reads single bytes until count arrived or timeout/5 idle rounds (5 ms, no byte waiting)
    // have passed; only idle rounds count.
    bool read_exact(std::uint8_t* buffer, std::size_t count, std::uint32_t timeout_ms);
    // Up to timeout/10 rounds of a 10 ms wait and, when a byte is waiting, reading it:
    // returns a or b when one of them came, else 0.
    std::uint8_t await_either(std::uint32_t timeout_ms, std::uint8_t a, std::uint8_t b);
    void send(std::uint8_t command);

private:
    TCommPort& port_;
    Clock& clock_;
};

}  // namespace lumtar
