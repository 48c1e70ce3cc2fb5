#pragma once

#include <mutex>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "sim/Bootloader.h"

namespace lumtar::sim {

// A serial device whose far end is a Bootloader in the same process, in the clock's time (on
// a VirtualClock a 20 s wait costs nothing). Several devices may share one bootloader, as the
// module port and the bootloader channel share one line; what comes while none is open is lost.
class BootLoopback final : public SerialDevice {
public:
    BootLoopback(Bootloader& bootloader, Clock& clock) : bootloader_(bootloader), clock_(clock) {}

    int open(const std::string& name) override;
    int close() override;
    int apply_settings(const SerialSettings& settings) override;
    int set_queue_sizes(std::size_t input, std::size_t output) override;
    int set_timeouts(const SerialTimeouts& timeouts) override;
    void raise_modem_lines() override {}

    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override;
    int write(const std::uint8_t* data, std::size_t count) override;
    int bytes_waiting(std::size_t& count) override;
    int purge() override;
    // Returns once what was written has crossed the wire, as a real port's drain does.
    int flush() override;
    int wait_input(std::uint32_t timeout_ms) override;

    SerialSettings settings() const;

private:
    std::uint64_t now_ns() const;
    // Sleeps until the bootloader's next byte or the limit, whichever is first.
    void sleep_until_next(std::uint64_t limit_ms);

    mutable std::mutex mutex_;
    Bootloader& bootloader_;
    Clock& clock_;
    SerialSettings settings_;
    SerialTimeouts timeouts_;
};

}  // namespace lumtar::sim
