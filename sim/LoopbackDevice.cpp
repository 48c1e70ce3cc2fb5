/*
 * Connects a serial interface to an in-process SimModule, with every call taken under one mutex.
 * Each call first advances the module to the clock's current time. Reads then take bytes as they
 * become due, and sleep on the clock until the next module event or a time-out. Open and purge
 * discard what the module has already made available, writes hand every byte to the module at the
 * same instant, and a disconnected module turns reads, writes and byte counts into EIO and opens
 * into ENOENT.
 */
#include "sim/LoopbackDevice.h"

#include <algorithm>
#include <cerrno>

namespace lumtar::sim {

void LoopbackDevice::fail_open(int error)
{
    std::lock_guard lock(mutex_);
    open_error_ = error;
}

SerialSettings LoopbackDevice::settings() const
{
    std::lock_guard lock(mutex_);
    return settings_;
}

SerialTimeouts LoopbackDevice::timeouts() const
{
    std::lock_guard lock(mutex_);
    return timeouts_;
}

bool LoopbackDevice::modem_lines_raised() const
{
    std::lock_guard lock(mutex_);
    return modem_lines_;
}

// The name is ignored; an error set by fail_open wins over a disconnected module.
int LoopbackDevice::open(const std::string&)
{
    std::lock_guard lock(mutex_);
    if (open_error_ != 0)
        return open_error_;
    if (module_.disconnected())
        return ENOENT;
    // Whatever the module sent before the port was opened never reached a receiver.
    const std::uint64_t now = clock_.now_ms();
    module_.advance(now);
    module_.drop_available(now);
    return 0;
}

int LoopbackDevice::close()
{
    std::lock_guard lock(mutex_);
    modem_lines_ = false;
    return 0;
}

int LoopbackDevice::apply_settings(const SerialSettings& settings)
{
    std::lock_guard lock(mutex_);
    settings_ = settings;
    return 0;
}

int LoopbackDevice::set_queue_sizes(std::size_t, std::size_t)
{
    return 0;
}

int LoopbackDevice::set_timeouts(const SerialTimeouts& timeouts)
{
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
    return 0;
}

void LoopbackDevice::raise_modem_lines()
{
    std::lock_guard lock(mutex_);
    modem_lines_ = true;
}

int LoopbackDevice::read(std::uint8_t* buffer, std::size_t count, std::size_t& received)
{
    std::lock_guard lock(mutex_);
    received = 0;
    // The total time-out applies only if either of its parts is set. Example: constant 100 and
    // multiplier 2 with count 10 give a deadline 120 ms after the start.
    const bool total_used = timeouts_.read_total_constant != 0 || timeouts_.read_total_multiplier != 0;
    const std::uint64_t start = clock_.now_ms();
    const std::uint64_t total_deadline =
        start + timeouts_.read_total_constant + static_cast<std::uint64_t>(timeouts_.read_total_multiplier) * count;
    std::uint64_t last_byte = start;

    while (received < count) {
        const std::uint64_t now = clock_.now_ms();
        module_.advance(now);
        if (module_.disconnected())
            return EIO;
        if (const auto byte = module_.take(now)) {
            buffer[received++] = *byte;
            last_byte = now;
            continue;
        }
        std::optional<std::uint64_t> limit;
        if (total_used)
            limit = total_deadline;
        // The interval limit runs from the last byte, so it applies only once a byte has arrived.
        if (received > 0 && timeouts_.read_interval != 0)
            limit = std::min(limit.value_or(UINT64_MAX), last_byte + timeouts_.read_interval);
        const std::optional<std::uint64_t> next = module_.next_event_ms();
        // Returns 0 with whatever arrived, possibly nothing. With no limit and no pending event,
        // it returns at once instead of waiting forever.
        if (!next || (limit && *next > *limit)) {
            // Nothing more within the time-outs (with none set, nothing would ever come).
            if (limit && *limit > now)
                clock_.sleep_ms(static_cast<std::uint32_t>(*limit - now));
            return 0;
        }
        // Sleeps at least 1 ms so the clock moves even when the next event is already due.
        clock_.sleep_ms(static_cast<std::uint32_t>(std::max<std::uint64_t>(*next, now + 1) - now));
    }
    return 0;
}

int LoopbackDevice::write(const std::uint8_t* data, std::size_t count)
{
    std::lock_guard lock(mutex_);
    if (module_.disconnected())
        return EIO;
    const std::uint64_t now = clock_.now_ms();
    for (std::size_t i = 0; i < count; ++i)
        module_.receive(data[i], now);
    return 0;
}

int LoopbackDevice::bytes_waiting(std::size_t& count)
{
    std::lock_guard lock(mutex_);
    const std::uint64_t now = clock_.now_ms();
    module_.advance(now);
    if (module_.disconnected())
        return EIO;
    count = module_.available(now);
    return 0;
}

int LoopbackDevice::purge()
{
    std::lock_guard lock(mutex_);
    const std::uint64_t now = clock_.now_ms();
    module_.advance(now);
    module_.drop_available(now);
    return 0;
}

int LoopbackDevice::flush()
{
    return 0;
}

}  // namespace lumtar::sim
