#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumtar {

// Line settings of a serial device.
struct SerialSettings {
    std::uint32_t baud = 9600;
    std::uint8_t data_bits = 8;
    std::uint8_t parity = 0;     // 0 none
    std::uint8_t stop_bits = 0;  // 0 one stop bit
};

// Read and write time-outs in milliseconds. A read of n bytes gives up after
// read_total_constant + read_total_multiplier * n, or after read_interval between two bytes;
// a read that times out returns fewer bytes without failing.
struct SerialTimeouts {
    std::uint32_t read_interval = 250;
    std::uint32_t read_total_multiplier = 100;
    std::uint32_t read_total_constant = 15;
    std::uint32_t write_total_multiplier = 2;
    std::uint32_t write_total_constant = 250;
};

// The operating system's serial device as the port object needs it. Every call returns 0 on
// success or the system's error number; nothing throws. Implementations: the POSIX device
// (termios and poll) and, for tests, an in-process loopback to the module simulator.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    virtual int open(const std::string& name) = 0;
    virtual int close() = 0;
    // After open() refused a port in use: who holds it ("minicom (process 812)"), when known.
    virtual std::string open_refusal() const { return {}; }
    // Reads the driver's current line settings, which apply_settings() then amends.
    virtual int query_settings() { return 0; }
    virtual int apply_settings(const SerialSettings& settings) = 0;
    virtual int set_queue_sizes(std::size_t input, std::size_t output) = 0;
    virtual int set_timeouts(const SerialTimeouts& timeouts) = 0;
    // Raises DTR and RTS; devices without modem lines (a pseudo-terminal) ignore it.
    virtual void raise_modem_lines() = 0;

    virtual int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) = 0;
    virtual int write(const std::uint8_t* data, std::size_t count) = 0;
    virtual int bytes_waiting(std::size_t& count) = 0;
    // Drops what is queued in both directions.
    virtual int purge() = 0;
    // Waits until everything written has left, at most the write time-out for what is queued;
    // then drops what is left and returns ETIMEDOUT.
    virtual int flush() = 0;
    // Returns as soon as a byte is waiting to be read, or after timeout_ms, so that a byte is
    // taken the moment it arrives instead of on the next tick of a polling loop. A device that
    // cannot wait this way returns ENOTSUP and its callers poll on their clock instead.
    virtual int wait_input(std::uint32_t timeout_ms)
    {
        (void)timeout_ms;
        return ENOTSUP;
    }
    // Asks the driver to hand bytes over at once instead of gathering them (USB adapters hold
    // them for up to 16 ms otherwise). A driver that cannot is left as it is.
    virtual void request_low_latency() {}
};

}  // namespace lumtar
