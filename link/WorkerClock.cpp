/*
 * Cuts each sleep into slices of at most kSliceMs and checks for a stop before each one, so a 50
 * ms sleep runs as 20, 20 and 10 ms.
 */
#include "link/WorkerClock.h"

#include <algorithm>

namespace lumtar {

void WorkerClock::sleep_ms(std::uint32_t ms)
{
    while (ms > 0) {
        if (stop_.load() && !in_operation_.load())
            throw StopRequested{};
        const std::uint32_t slice = std::min(ms, kSliceMs);
        base_.sleep_ms(slice);
        ms -= slice;
    }
}

}  // namespace lumtar
