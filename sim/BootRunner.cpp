#include "sim/BootRunner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace lumtar::sim {

namespace {

// Bounds every wait so that a stop request is noticed promptly.
constexpr std::uint64_t kLongestWaitNs = 100'000'000;

}  // namespace

std::uint64_t steady_now_ns()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

int BootRunner::run(const std::function<bool()>& should_stop)
{
    while (!should_stop()) {
        const std::uint64_t now = steady_now_ns();
        bootloader_.advance(now);
        if (const int error = write_due(now))
            return error;
        if (bootloader_.disconnected(steady_now_ns()))
            return 0;
        const std::optional<std::uint64_t> next = bootloader_.next_event_ns();
        const std::uint64_t wait = next ? std::min(*next > now ? *next - now : 0, kLongestWaitNs) : kLongestWaitNs;
        std::array<pollfd, 2> entries{{{pty_.master_fd(), POLLIN, 0}, {pty_.open_notices_fd(), POLLIN, 0}}};
        // Whole milliseconds; the last one before a byte is due is spun through, so that each
        // byte leaves on its own time at 115200 baud.
        const int ready = ::poll(entries.data(), entries.size(), static_cast<int>(wait / 1'000'000));
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready <= 0)
            continue;
        // As on a serial line, the calls made before the program opened the port never reach it.
        if ((entries[1].revents & POLLIN) != 0 && pty_.slave_opened())
            pty_.drop_unread_input();
        const pollfd& entry = entries[0];
        if ((entry.revents & POLLIN) != 0) {
            if (const int error = read_input())
                return error;
        } else if ((entry.revents & (POLLHUP | POLLERR)) != 0) {
            // No program has the slave open right now (the port is reopened for the bootloader).
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return 0;
}

int BootRunner::write_due(std::uint64_t now_ns)
{
    Bytes due;
    while (const auto byte = bootloader_.take(now_ns))
        due.push_back(*byte);
    std::size_t sent = 0;
    while (sent < due.size()) {
        const ssize_t put = ::write(pty_.master_fd(), due.data() + sent, due.size() - sent);
        if (put > 0)
            sent += static_cast<std::size_t>(put);
        else if (put < 0 && errno == EINTR)
            continue;
        else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;  // the program's input queue is full: the rest is lost, as on a real line
        else
            return errno;
    }
    return 0;
}

int BootRunner::read_input()
{
    std::uint8_t buffer[256];
    const ssize_t got = ::read(pty_.master_fd(), buffer, sizeof buffer);
    if (got < 0)
        return (errno == EAGAIN || errno == EINTR || errno == EIO) ? 0 : errno;
    const std::uint64_t now = steady_now_ns();
    for (ssize_t i = 0; i < got; ++i)
        bootloader_.receive(buffer[i], now);
    return 0;
}

}  // namespace lumtar::sim
