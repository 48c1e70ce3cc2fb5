#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SerialDevice.h"

namespace lumtar {

// The serial layer's one exception: a small error code and the system's error number.
class ECommError : public std::exception {
public:
    ECommError(std::uint8_t code, std::uint32_t system_error);
    // As above, naming the device so that describe() can say which one and who may open it.
    ECommError(std::uint8_t code, std::uint32_t system_error, std::string device);
    // A port another program holds: `holder` names it ("minicom (process 812)").
    ECommError(std::uint8_t code, std::uint32_t system_error, std::string device, std::string holder);

    std::uint8_t code() const { return code_; }
    std::uint32_t system_error() const { return system_error_; }
    const char* what() const noexcept override;

    // The fixed Polish text of an error code (empty for codes without one).
    static std::string_view text(std::uint8_t code);
    // The code's text, followed by the system's reason where it helps the user.
    std::string describe() const;
    // Raised while the port was being opened (the device or its line settings refused).
    bool during_open() const;
    const std::string& device() const { return device_; }
    const std::string& holder() const { return holder_; }

private:
    std::uint8_t code_;
    std::uint32_t system_error_;
    std::string device_;
    std::string holder_;
    std::string what_;
};

// The one serial port of a link: blocking, byte oriented, every failure an ECommError.
// Each operation holds the port's mutex, so the close path may send its goodbye bytes from
// the window's thread while the worker still runs.
class TCommPort {
public:
    TCommPort();  // the operating system's serial device
    explicit TCommPort(std::unique_ptr<SerialDevice> device);
    ~TCommPort();
    TCommPort(const TCommPort&) = delete;
    TCommPort& operator=(const TCommPort&) = delete;

    void set_port_name(std::string name);
    std::string port_name() const;

    void open();
    void close();
    bool is_open() const;

    void write_block(const void* data, std::size_t count);
    void write_text(std::string_view text);
    void write_byte(std::uint8_t byte);

    // Returns the count read (0 on time-out); a zero byte follows the last byte read when
    // fewer than count arrived.
    std::size_t read_block(void* buffer, std::size_t count);
    // One byte, or nothing when none arrived within the time-outs.
    std::optional<std::uint8_t> read_byte();
    // Never waits for a first byte; CR ends the line, LF is dropped. Returns the number of
    // characters stored plus one when a CR ended the line, capacity when the buffer filled.
    std::size_t read_line(char* buffer, std::size_t capacity);
    void discard(std::size_t count);
    std::size_t bytes_waiting();
    // Returns once a byte waits or after timeout_ms; false (at once) when the device cannot
    // wait this way, so that the caller waits on its own clock instead.
    bool wait_input(std::uint32_t timeout_ms);
    void purge();
    // Bounded by the write time-out for what is queued: output that cannot leave (a cable
    // holding CTS low, a far end that reads nothing) is dropped and raises code 13 with
    // ETIMEDOUT, so the port's lock is never held for longer.
    void flush();

private:
    void require_open() const;

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<SerialDevice> device_;
    std::string name_ = "COM2";
    bool open_ = false;
    SerialSettings settings_;
    SerialTimeouts timeouts_;
};

}  // namespace lumtar
