#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace lumtar {

std::uint64_t SystemClock::now_ms() const
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleep_ms(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace lumtar
