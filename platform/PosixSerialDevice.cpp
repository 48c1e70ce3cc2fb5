#include "platform/PosixSerialDevice.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>

namespace lumtar {

namespace {

struct BaudRate {
    std::uint32_t rate;
    speed_t code;
};

constexpr BaudRate kBaudRates[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200},
    {230400, B230400},
};

constexpr tcflag_t kDataBits[] = {CS5, CS6, CS7, CS8};

using SteadyClock = std::chrono::steady_clock;

std::int64_t ms_until(SteadyClock::time_point deadline)
{
    using namespace std::chrono;
    // Rounded up: a wait that ends early would end the read before its time-out.
    const auto left = ceil<milliseconds>(deadline - SteadyClock::now()).count();
    return std::max<std::int64_t>(left, 0);
}

// Waits for the descriptor to become ready; 0 on time-out, 1 when ready, -errno on failure.
int wait_ready(int fd, short events, std::int64_t timeout_ms, short& revents)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, static_cast<int>(std::min<std::int64_t>(timeout_ms, 60'000)));
        if (result >= 0) {
            revents = entry.revents;
            return result;
        }
        if (errno != EINTR)
            return -errno;
    }
}

}  // namespace

PosixSerialDevice::~PosixSerialDevice()
{
    close();
}

int PosixSerialDevice::open(const std::string& name)
{
    refusal_.clear();
    if (fd_ >= 0)
        return EBUSY;
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EBUSY) {
            const auto holder = PortLock::holder_of(name);
            refusal_ = holder ? PortLock::describe(*holder) : std::string();
        }
        return error;
    }
    // The port is not shared: a second program opening it fails with EBUSY, except root, whom
    // the advisory lock and the lock file stop.
    ::ioctl(fd, TIOCEXCL);
    PortLock::Outcome outcome = PortLock::acquire(name);
    if (outcome.holder)
        return refuse(fd, PortLock::describe(*outcome.holder));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return refuse(fd, {});
    lock_ = std::move(outcome.lock);
    fd_ = fd;
    return 0;
}

int PosixSerialDevice::refuse(int fd, std::string holder)
{
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    refusal_ = std::move(holder);
    return EBUSY;
}

int PosixSerialDevice::close()
{
    lock_.release();
    if (fd_ < 0)
        return 0;
    // Lift the exclusive lock first so the port can be opened again by anyone.
    ::ioctl(fd_, TIOCNXCL);
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

int PosixSerialDevice::query_settings()
{
    return ::tcgetattr(fd_, &line_) == 0 ? 0 : errno;
}

int PosixSerialDevice::apply_settings(const SerialSettings& settings)
{
    const auto baud = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                   [&](const BaudRate& b) { return b.rate == settings.baud; });
    if (baud == std::end(kBaudRates) || settings.data_bits < 5 || settings.data_bits > 8 ||
        settings.parity > 2 || settings.stop_bits > 2)
        return EINVAL;

    termios line = line_;
    // Binary bytes must pass untouched: no line editing, echo, signals, CR/LF translation or
    // flow control. The module has no flow control; a driver left with RTS/CTS on would hold
    // every byte for good on a cable whose CTS is low.
    line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                           IXON | IXOFF | IXANY | INPCK);
    line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    line.c_cflag |= CREAD | CLOCAL | kDataBits[settings.data_bits - 5];
    if (settings.parity == 1)
        line.c_cflag |= PARENB | PARODD;
    else if (settings.parity == 2)
        line.c_cflag |= PARENB;
    if (settings.stop_bits != 0)
        line.c_cflag |= CSTOPB;
    // With VMIN 1 an empty queue reads as EAGAIN, leaving 0 to mean the line is gone.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, baud->code) != 0 || ::cfsetospeed(&line, baud->code) != 0)
        return errno;
    if (::tcsetattr(fd_, TCSANOW, &line) != 0)
        return errno;
    line_ = line;
    return 0;
}

int PosixSerialDevice::set_queue_sizes(std::size_t, std::size_t)
{
    // The kernel's tty queues have a fixed size; there is nothing to set.
    return fd_ >= 0 ? 0 : EBADF;
}

int PosixSerialDevice::set_timeouts(const SerialTimeouts& timeouts)
{
    timeouts_ = timeouts;
    return 0;
}

void PosixSerialDevice::raise_modem_lines()
{
    // A pseudo-terminal or a USB adapter without modem lines refuses this; the link works anyway.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIS, &lines);
}

int PosixSerialDevice::read(std::uint8_t* buffer, std::size_t count, std::size_t& received)
{
    received = 0;
    if (count == 0)
        return 0;
    using std::chrono::milliseconds;
    const bool total_used = timeouts_.read_total_constant != 0 || timeouts_.read_total_multiplier != 0;
    const auto start = SteadyClock::now();
    const auto total_deadline =
        start + milliseconds(timeouts_.read_total_constant +
                             static_cast<std::uint64_t>(timeouts_.read_total_multiplier) * count);
    SteadyClock::time_point last_byte = start;

    while (received < count) {
        std::int64_t wait_ms = total_used ? ms_until(total_deadline) : 60'000;
        if (received > 0 && timeouts_.read_interval != 0)
            wait_ms = std::min(wait_ms, ms_until(last_byte + milliseconds(timeouts_.read_interval)));
        const ssize_t got = ::read(fd_, buffer + received, count - received);
        if (got > 0) {
            received += static_cast<std::size_t>(got);
            last_byte = SteadyClock::now();
            continue;
        }
        if (got == 0)
            return EIO;  // the other end is gone (a pseudo-terminal whose master closed)
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        if (wait_ms == 0)
            return 0;
        short revents = 0;
        const int ready = wait_ready(fd_, POLLIN, wait_ms, revents);
        if (ready < 0)
            return -ready;
        if (ready == 0)
            continue;  // the loop re-checks the deadlines and returns what arrived
        if ((revents & (POLLERR | POLLNVAL)) != 0)
            return EIO;
    }
    return 0;
}

int PosixSerialDevice::write(const std::uint8_t* data, std::size_t count)
{
    using std::chrono::milliseconds;
    const auto deadline =
        SteadyClock::now() + milliseconds(timeouts_.write_total_constant +
                                          static_cast<std::uint64_t>(timeouts_.write_total_multiplier) * count);
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t put = ::write(fd_, data + sent, count - sent);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        const std::int64_t wait_ms = ms_until(deadline);
        if (wait_ms == 0)
            return 0;  // a write time-out is not an error; the caller does not count bytes
        short revents = 0;
        const int ready = wait_ready(fd_, POLLOUT, wait_ms, revents);
        if (ready < 0)
            return -ready;
        if ((revents & (POLLERR | POLLNVAL | POLLHUP)) != 0)
            return EIO;
    }
    return 0;
}

int PosixSerialDevice::bytes_waiting(std::size_t& count)
{
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0)
        return errno;
    count = static_cast<std::size_t>(std::max(waiting, 0));
    return 0;
}

int PosixSerialDevice::purge()
{
    return ::tcflush(fd_, TCIOFLUSH) == 0 ? 0 : errno;
}

int PosixSerialDevice::flush()
{
    // Not tcdrain(): it waits without a limit, and the port's lock with it. The drain gets the
    // time-out that a write of what is still queued would get; what has not left by then is
    // dropped and the flush reports the time-out.
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0)
        return errno;
    using std::chrono::milliseconds;
    const auto deadline =
        SteadyClock::now() +
        milliseconds(timeouts_.write_total_constant +
                     static_cast<std::uint64_t>(timeouts_.write_total_multiplier) * static_cast<std::uint64_t>(std::max(queued, 0)));
    constexpr std::int64_t kCheckEveryMs = 5;
    for (;;) {
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0)
            return errno;
        if (queued <= 0) {
            // Drivers that know it also tell when the chip itself has shifted out its last byte.
            int lsr = 0;
            const bool transmitter_busy = ::ioctl(fd_, TIOCSERGETLSR, &lsr) == 0 && (lsr & TIOCSER_TEMT) == 0;
            // A pseudo-terminal keeps no output queue: output whose far end stops reading
            // shows only as a line that takes no more.
            short revents = 0;
            const int ready = wait_ready(fd_, POLLOUT, 0, revents);
            if (ready < 0)
                return -ready;
            if ((revents & (POLLERR | POLLNVAL | POLLHUP)) != 0)
                return EIO;
            if (ready > 0 && !transmitter_busy)
                return 0;
        }
        const std::int64_t left = ms_until(deadline);
        if (left == 0) {
            ::tcflush(fd_, TCOFLUSH);
            return ETIMEDOUT;
        }
        std::this_thread::sleep_for(milliseconds(std::min(left, kCheckEveryMs)));
    }
}

int PosixSerialDevice::wait_input(std::uint32_t timeout_ms)
{
    short revents = 0;
    const int ready = wait_ready(fd_, POLLIN, timeout_ms, revents);
    if (ready < 0)
        return -ready;
    // A hang-up with nothing left to read would wake every poll at once: the line is gone.
    if (ready > 0 && ((revents & (POLLERR | POLLNVAL)) != 0 || revents == POLLHUP))
        return EIO;
    return 0;
}

void PosixSerialDevice::request_low_latency()
{
    // Only real serial drivers know the flag; a pseudo-terminal refuses, which changes nothing.
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd_, TIOCSSERIAL, &serial);
}

}  // namespace lumtar
