#include "platform/Clock.h"

#include <sys/prctl.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace lumtar {

CalendarTime local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint64_t SystemClock::now_ms() const
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleep_ms(std::uint32_t ms)
{
    // The configuration write paces the module at one byte per 5 ms: the kernel's default timer
    // slack of 50 us would add 1 % to every such wait, so the sleeping thread asks for none.
    thread_local const bool precise = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)precise;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace lumtar
