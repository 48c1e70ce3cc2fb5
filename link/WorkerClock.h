#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace lumtar {

// Thrown out of a wait on the worker once a stop has been requested, so that the close
// command never waits for a long time-out to run out.
struct StopRequested {};

// The worker's clock: the given clock, but sleeps are cut into short slices and a requested
// stop ends them with StopRequested.
class WorkerClock final : public Clock {
public:
    static constexpr std::uint32_t kSliceMs = 20;

    WorkerClock(Clock& base, const std::atomic<bool>& stop) : base_(base), stop_(stop) {}

    std::uint64_t now_ms() const override { return base_.now_ms(); }
    void sleep_ms(std::uint32_t ms) override;

    Clock& base() { return base_; }

private:
    Clock& base_;
    const std::atomic<bool>& stop_;
};

}  // namespace lumtar
