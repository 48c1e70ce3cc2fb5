/*
 * Implements the serial port of a link and its one exception type. TCommPort wraps a SerialDevice
 * and turns each nonzero error the device returns into an ECommError that carries a small code,
 * the device's error number and, mostly, the port name. The port's operations hold a recursive
 * mutex, directly or through the call they forward to, so read_line, discard and the write helpers
 * can re-enter read_byte, read_block and write_block on the same thread. Reads, writes, waits,
 * purge and flush need open() to have succeeded first and throw code 7 otherwise.
 */
#include "link/CommPort.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/PosixSerialDevice.h"

namespace lumtar {

namespace {

// Codes 1 to 5 appear only in kTexts; 6 to 18 are raised below.
constexpr std::uint8_t kNameWhileOpen = 6;
constexpr std::uint8_t kNotOpen = 7;
constexpr std::uint8_t kCannotOpen = 8;
constexpr std::uint8_t kWriteFailed = 9;
constexpr std::uint8_t kReadFailed = 10;
constexpr std::uint8_t kCloseFailed = 11;
constexpr std::uint8_t kPurgeFailed = 12;
constexpr std::uint8_t kFlushFailed = 13;
constexpr std::uint8_t kGetSettingsFailed = 14;
constexpr std::uint8_t kSetSettingsFailed = 15;
constexpr std::uint8_t kQueueSizesFailed = 16;
constexpr std::uint8_t kTimeoutsFailed = 17;
constexpr std::uint8_t kWaitingFailed = 18;

// Queue sizes asked of the device during open(), in bytes.
constexpr std::size_t kInputQueue = 1024;
constexpr std::size_t kOutputQueue = 9216;

// Indexed by error code; an empty entry means the code has no text of its own.
constexpr std::array<std::string_view, 19> kTexts = {
    "",
    "Ogólny błąd portu szeregowego",
    "Zły numer portu",
    "Złe bity stopu",
    "Błąd parzystości",
    "Błąd rozmiaru bajtu",
    "",
    "Port nie jest otwarty",
    "Port jest już otwarty",
    "Błąd zapisu",
    "Błąd odczytu",
    "Błąd zamknięcia",
    "", "", "", "", "", "", "",
};

}  // namespace

// Both shorter constructors forward to the four-argument one, so what_ is built in one place.
ECommError::ECommError(std::uint8_t code, std::uint32_t system_error)
    : ECommError(code, system_error, {})
{
}

ECommError::ECommError(std::uint8_t code, std::uint32_t system_error, std::string device)
    : ECommError(code, system_error, std::move(device), {})
{
}

ECommError::ECommError(std::uint8_t code, std::uint32_t system_error, std::string device, std::string holder)
    : code_(code), system_error_(system_error), device_(std::move(device)), holder_(std::move(holder))
{
    // Built once here, so what() can hand out a pointer that lives as long as the exception.
    what_ = "serial port error " + std::to_string(code_);
    if (!text(code_).empty())
        what_ += ": " + std::string(text(code_));
}

bool ECommError::during_open() const
{
    // True for code 8 and for codes 14 to 17. For example, a queue-size refusal (16) counts as
    // raised during opening, while a failed bytes-waiting query (18) does not.
    return code_ == kCannotOpen || (code_ >= kGetSettingsFailed && code_ <= kTimeoutsFailed);
}

const char* ECommError::what() const noexcept
{
    return what_.c_str();
}

std::string_view ECommError::text(std::uint8_t code)
{
    // Codes past the table give an empty text instead of reading out of range.
    return code < kTexts.size() ? kTexts[code] : std::string_view{};
}

std::string ECommError::describe() const
{
    // Code 10 with system error 5 on COM2 gives the code's text, " - COM2: " and strerror(5); with
    // system error 0 only the code's text is returned.
    std::string out(text(code_));
    if (system_error_ == 0)
        return out;
    if (!out.empty())
        out += " - ";
    if (!device_.empty())
        out += device_ + ": ";
    out += std::strerror(static_cast<int>(system_error_));
    if (!holder_.empty())
        out += " (in use by " + holder_ + ")";
    return out;
}

TCommPort::TCommPort() : TCommPort(std::make_unique<PosixSerialDevice>()) {}

TCommPort::TCommPort(std::unique_ptr<SerialDevice> device) : device_(std::move(device)) {}

TCommPort::~TCommPort()
{
    try {
        // close() can throw, and a destructor must not let that escape.
        close();
    } catch (const ECommError&) {
        // Nothing more can be done about a failing close while the port goes away.
    }
}

void TCommPort::set_port_name(std::string name)
{
    std::lock_guard lock(mutex_);
    // The name is read only by open(), so changing it on an open port is refused.
    if (open_)
        throw ECommError(kNameWhileOpen, 0);
    name_ = std::move(name);
}

std::string TCommPort::port_name() const
{
    std::lock_guard lock(mutex_);
    return name_;
}

void TCommPort::open()
{
    std::lock_guard lock(mutex_);
    // Opening twice does nothing, so the settings are never applied again.
    if (open_)
        return;
    if (const int error = device_->open(name_))
        throw ECommError(kCannotOpen, static_cast<std::uint32_t>(error), name_, device_->open_refusal());
    // Every step after the device opened closes it again before throwing, so a failed open()
    // leaves the port closed with open_ still false.
    const auto fail = [this](std::uint8_t code, int error) {
        device_->close();
        throw ECommError(code, static_cast<std::uint32_t>(error), name_);
    };
    if (const int error = device_->query_settings())
        fail(kGetSettingsFailed, error);
    if (const int error = device_->apply_settings(settings_))
        fail(kSetSettingsFailed, error);
    if (const int error = device_->set_queue_sizes(kInputQueue, kOutputQueue))
        fail(kQueueSizesFailed, error);
    if (const int error = device_->set_timeouts(timeouts_))
        fail(kTimeoutsFailed, error);
    // open_ is set only after every setting took hold.
    device_->raise_modem_lines();
    open_ = true;
}

void TCommPort::close()
{
    std::lock_guard lock(mutex_);
    if (!open_)
        return;
    // The descriptor is released even when closing reports an error, so the port counts as closed.
    open_ = false;
    if (const int error = device_->close())
        throw ECommError(kCloseFailed, static_cast<std::uint32_t>(error), name_);
}

bool TCommPort::is_open() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

void TCommPort::require_open() const
{
    if (!open_)
        throw ECommError(kNotOpen, 0);
}

void TCommPort::write_block(const void* data, std::size_t count)
{
    std::lock_guard lock(mutex_);
    require_open();
    if (count == 0 || data == nullptr)
        return;
    if (const int error = device_->write(static_cast<const std::uint8_t*>(data), count))
        throw ECommError(kWriteFailed, static_cast<std::uint32_t>(error), name_);
}

void TCommPort::write_text(std::string_view text)
{
    write_block(text.data(), text.size());
}

void TCommPort::write_byte(std::uint8_t byte)
{
    write_block(&byte, 1);
}

std::size_t TCommPort::read_block(void* buffer, std::size_t count)
{
    std::lock_guard lock(mutex_);
    require_open();
    if (count == 0)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t received = 0;
    if (const int error = device_->read(bytes, count, received))
        throw ECommError(kReadFailed, static_cast<std::uint32_t>(error), name_);
    // The caller's buffer must hold count bytes. The zero goes inside it, right after the data.
    if (received < count)
        bytes[received] = 0;
    return received;
}

std::optional<std::uint8_t> TCommPort::read_byte()
{
    std::uint8_t byte = 0;
    if (read_block(&byte, 1) == 0)
        return std::nullopt;
    return byte;
}

std::size_t TCommPort::read_line(char* buffer, std::size_t capacity)
{
    std::lock_guard lock(mutex_);
    require_open();
    if (capacity == 0)
        return 0;
    buffer[0] = '\0';
    // Returns at once with an empty string when nothing is queued, so the read never waits for a
    // line to start.
    if (bytes_waiting() == 0)
        return 0;
    std::size_t stored = 0;
    while (stored < capacity) {
        const std::optional<std::uint8_t> byte = read_byte();
        if (!byte) {
            buffer[stored] = '\0';  // the line broke off: end it with what came
            return stored;
        }
        if (*byte == '\n')
            continue;
        if (*byte == '\r') {
            buffer[stored] = '\0';
            return stored + 1;
        }
        buffer[stored++] = static_cast<char>(*byte);
    }
    // A full buffer keeps capacity - 1 characters: the last one stored is replaced by the
    // terminator.
    buffer[capacity - 1] = '\0';
    return capacity;
}

void TCommPort::discard(std::size_t count)
{
    std::lock_guard lock(mutex_);
    require_open();
    if (count == 0)
        return;
    std::vector<std::uint8_t> scratch(count);
    // Reads at most count bytes within the time-outs. If fewer arrive, the rest stays queued.
    read_block(scratch.data(), count);
}

std::size_t TCommPort::bytes_waiting()
{
    std::lock_guard lock(mutex_);
    require_open();
    std::size_t count = 0;
    if (const int error = device_->bytes_waiting(count))
        throw ECommError(kWaitingFailed, static_cast<std::uint32_t>(error), name_);
    return count;
}

bool TCommPort::wait_input(std::uint32_t timeout_ms)
{
    std::lock_guard lock(mutex_);
    require_open();
    // Any nonzero device result, a time-out or no support, reads as false.
    return device_->wait_input(timeout_ms) == 0;
}

void TCommPort::purge()
{
    std::lock_guard lock(mutex_);
    require_open();
    if (const int error = device_->purge())
        throw ECommError(kPurgeFailed, static_cast<std::uint32_t>(error), name_);
}

void TCommPort::flush()
{
    std::lock_guard lock(mutex_);
    require_open();
    if (const int error = device_->flush())
        throw ECommError(kFlushFailed, static_cast<std::uint32_t>(error), name_);
}

}  // namespace lumtar
