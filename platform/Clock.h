#pragma once

#include <atomic>
#include <cstdint>

namespace lumtar {

// Milliseconds since an arbitrary start, and sleeping. The protocol's time-outs are all written
// against this interface so that tests run them in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now_ms() const = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;
};

// A date and time of the computer's calendar, in local time.
struct CalendarTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const CalendarTime&) const = default;
};
CalendarTime local_time_now();

// The steady system clock.
class SystemClock final : public Clock {
public:
    std::uint64_t now_ms() const override;
    void sleep_ms(std::uint32_t ms) override;
};

// A clock that only moves when someone sleeps on it: a 45-second time-out takes microseconds.
class VirtualClock final : public Clock {
public:
    std::uint64_t now_ms() const override { return now_.load(); }
    void sleep_ms(std::uint32_t ms) override { now_ += ms; }
    void advance(std::uint64_t ms) { now_ += ms; }

private:
    std::atomic<std::uint64_t> now_{0};
};

}  // namespace lumtar
