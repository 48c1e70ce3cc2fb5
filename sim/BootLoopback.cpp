/*
 * Plays a Bootloader as a SerialDevice driven by a Clock, turning each call into bootloader steps
 * at the clock's current time. Reads, waits and flushes sleep on the clock until the bootloader's
 * next event, so on a VirtualClock they jump straight there. One mutex serialises every call and
 * is held across those sleeps, so another thread's call waits until the sleeping one returns.
 */
#include "sim/BootLoopback.h"

#include <algorithm>

namespace lumtar::sim {

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;

}  // namespace

std::uint64_t BootLoopback::now_ns() const
{
    // The bootloader sees only whole milliseconds here, so a byte due at 7,086,805 ns becomes
    // available at the 8 ms tick.
    return clock_.now_ms() * kNsPerMs;
}

int BootLoopback::open(const std::string&)
{
    std::lock_guard lock(mutex_);
    // Calls that fell due while no device was open are generated and then dropped with everything
    // else already due, so a fresh open starts with empty input.
    bootloader_.advance(now_ns());
    bootloader_.drop_available(now_ns());
    return 0;
}

int BootLoopback::close()
{
    return 0;
}

int BootLoopback::apply_settings(const SerialSettings& settings)
{
    std::lock_guard lock(mutex_);
    settings_ = settings;
    return 0;
}

SerialSettings BootLoopback::settings() const
{
    std::lock_guard lock(mutex_);
    return settings_;
}

int BootLoopback::set_queue_sizes(std::size_t, std::size_t)
{
    return 0;
}

int BootLoopback::set_timeouts(const SerialTimeouts& timeouts)
{
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
    return 0;
}

void BootLoopback::sleep_until_next(std::uint64_t limit_ms)
{
    const std::uint64_t now = clock_.now_ms();
    std::uint64_t until = limit_ms;
    if (const auto next = bootloader_.next_event_ns())
        until = std::min(until, (*next + kNsPerMs - 1) / kNsPerMs);
    // The next event is rounded up to a whole millisecond, and the sleep is at least 1 ms so every
    // loop moves forward: with the next event at 2,500,000 ns and now at 1 ms, it sleeps 2 ms.
    clock_.sleep_ms(static_cast<std::uint32_t>(std::max(until, now + 1) - now));
}

int BootLoopback::read(std::uint8_t* buffer, std::size_t count, std::size_t& received)
{
    std::lock_guard lock(mutex_);
    received = 0;
    const std::uint64_t start = clock_.now_ms();
    // With the default time-outs, reading 4 bytes gives up after 15 + 100 * 4 = 415 ms.
    const std::uint64_t total_deadline =
        start + timeouts_.read_total_constant + static_cast<std::uint64_t>(timeouts_.read_total_multiplier) * count;
    std::uint64_t last_byte = start;
    while (received < count) {
        bootloader_.advance(now_ns());
        if (const auto byte = bootloader_.take(now_ns())) {
            buffer[received++] = *byte;
            last_byte = clock_.now_ms();
            continue;
        }
        std::uint64_t limit = total_deadline;
        // The gap limit applies only after a first byte has arrived; before that only the total
        // deadline counts.
        if (received > 0)
            limit = std::min(limit, last_byte + timeouts_.read_interval);
        // A time-out is not an error; the bytes read so far are already counted in received.
        if (clock_.now_ms() >= limit)
            return 0;
        sleep_until_next(limit);
    }
    return 0;
}

int BootLoopback::write(const std::uint8_t* data, std::size_t count)
{
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count; ++i)
        bootloader_.receive(data[i], now_ns());
    return 0;
}

int BootLoopback::bytes_waiting(std::size_t& count)
{
    std::lock_guard lock(mutex_);
    bootloader_.advance(now_ns());
    count = bootloader_.available(now_ns());
    return 0;
}

int BootLoopback::purge()
{
    std::lock_guard lock(mutex_);
    bootloader_.advance(now_ns());
    bootloader_.drop_available(now_ns());
    return 0;
}

int BootLoopback::flush()
{
    std::lock_guard lock(mutex_);
    // input_free_ns_ is when the last written byte finishes crossing the wire. Rounding it up to
    // milliseconds means flush never returns before then.
    const std::uint64_t sent_ms = (bootloader_.input_free_ns() + kNsPerMs - 1) / kNsPerMs;
    const std::uint64_t now = clock_.now_ms();
    if (sent_ms > now)
        clock_.sleep_ms(static_cast<std::uint32_t>(sent_ms - now));
    return 0;
}

int BootLoopback::wait_input(std::uint32_t timeout_ms)
{
    std::lock_guard lock(mutex_);
    const std::uint64_t limit = clock_.now_ms() + timeout_ms;
    bootloader_.advance(now_ns());
    // There is one sleep at most, ending at the limit or at the bootloader's next event, which may
    // be a call rather than a byte. Since 0 is returned either way, the caller must look to learn
    // whether input came.
    if (bootloader_.available(now_ns()) == 0 && timeout_ms > 0)
        sleep_until_next(limit);
    return 0;
}

}  // namespace lumtar::sim
