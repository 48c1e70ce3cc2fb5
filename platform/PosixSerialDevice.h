#pragma once

#include <termios.h>

#include "platform/PortLock.h"
#include "platform/SerialDevice.h"

namespace lumtar {

// A serial device node (/dev/ttyS0, /dev/ttyUSB0, a pseudo-terminal) driven through termios.
// The descriptor stays non-blocking; every wait is a poll() bounded by the read and write
// time-outs, measured on the steady clock. An open port has one owner: the descriptor is
// exclusive and flock()ed, and the port's lock file in the lock folder names this process.
class PosixSerialDevice final : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    int open(const std::string& name) override;
    int close() override;
    std::string open_refusal() const override { return refusal_; }
    int query_settings() override;
    int apply_settings(const SerialSettings& settings) override;
    int set_queue_sizes(std::size_t input, std::size_t output) override;
    int set_timeouts(const SerialTimeouts& timeouts) override;
    void raise_modem_lines() override;

    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override;
    int write(const std::uint8_t* data, std::size_t count) override;
    int bytes_waiting(std::size_t& count) override;
    int purge() override;
    int flush() override;
    int wait_input(std::uint32_t timeout_ms) override;
    void request_low_latency() override;

private:
    int refuse(int fd, std::string holder);

    int fd_ = -1;
    PortLock lock_;
    std::string refusal_;
    termios line_{};
    SerialTimeouts timeouts_;
};

}  // namespace lumtar
