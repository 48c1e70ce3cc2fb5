#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace lumtar {

// Thrown out of a wait on the worker once a stop has been requested, so that the close
// command never waits for a long time-out of the idle round or the wait for a module.
struct StopRequested {};

// The worker's clock: the given clock, but sleeps are cut into short slices and a requested
// stop ends them with StopRequested, except while an operation runs: a transfer cut short
// would leave the module with part of an image, so a stop waits for the operation's end.
class WorkerClock final : public Clock {
public:
    static constexpr std::uint32_t kSliceMs = 20;

    WorkerClock(Clock& base, const std::atomic<bool>& stop, const std::atomic<bool>& in_operation)
        : base_(base), stop_(stop), in_operation_(in_operation)
    {
    }

    std::uint64_t now_ms() const override { return base_.now_ms(); }
    void sleep_ms(std::uint32_t ms) override;

    Clock& base() { return base_; }

private:
    Clock& base_;
    const std::atomic<bool>& stop_;
    const std::atomic<bool>& in_operation_;
};

}  // namespace lumtar
