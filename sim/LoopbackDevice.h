#pragma once

#include <mutex>
#include <utility>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "sim/SimModule.h"

namespace lumtar::sim {

// A serial device whose far end is a SimModule in the same process. Reads wait on the given
// clock exactly as the read time-outs say (on a VirtualClock they cost no real time); bytes
// that the module sends while the port is closed are lost, as on a real line.
class LoopbackDevice final : public SerialDevice {
public:
    LoopbackDevice(SimModule& module, Clock& clock) : module_(module), clock_(clock) {}

    // Makes every following open fail with this system error number (0: opens again).
    void fail_open(int error);
    // Runs f on the module under the device's lock, for tests that look inside or adjust it.
    template <class F>
    decltype(auto) inspect(F&& f)
    {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(module_);
    }
    SerialSettings settings() const;
    SerialTimeouts timeouts() const;
    bool modem_lines_raised() const;

    int open(const std::string& name) override;
    int close() override;
    int apply_settings(const SerialSettings& settings) override;
    int set_queue_sizes(std::size_t input, std::size_t output) override;
    int set_timeouts(const SerialTimeouts& timeouts) override;
    void raise_modem_lines() override;

    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override;
    int write(const std::uint8_t* data, std::size_t count) override;
    int bytes_waiting(std::size_t& count) override;
    int purge() override;
    int flush() override;

private:
    mutable std::mutex mutex_;
    SimModule& module_;
    Clock& clock_;
    int open_error_ = 0;
    bool modem_lines_ = false;
    SerialSettings settings_;
    SerialTimeouts timeouts_;
};

}  // namespace lumtar::sim
