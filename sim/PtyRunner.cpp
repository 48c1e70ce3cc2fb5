#include "sim/PtyRunner.h"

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
constexpr std::uint64_t kLongestWaitMs = 100;

}  // namespace

std::uint64_t steady_now_ms()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int PtyRunner::run(const std::function<bool()>& should_stop)
{
    while (!should_stop()) {
        const std::uint64_t now = steady_now_ms();
        module_.advance(now);
        if (module_.announcements() != announcements_seen_) {
            // A new announcement replaces any older one that the program has not read: a
            // closed serial port would not have collected them either.
            announcements_seen_ = module_.announcements();
            pty_.drop_unread_input();
        }
        if (const int error = write_due(now))
            return error;
        if (module_.disconnected())
            return 0;

        const std::optional<std::uint64_t> next = module_.next_event_ms();
        const std::uint64_t wait = next ? std::min(*next > now ? *next - now : 0, kLongestWaitMs) : kLongestWaitMs;
        std::array<pollfd, 2> entries{{{pty_.master_fd(), POLLIN, 0}, {pty_.open_notices_fd(), POLLIN, 0}}};
        const int ready = ::poll(entries.data(), entries.size(), static_cast<int>(wait));
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready <= 0)
            continue;
        // A serial port receives nothing while it is closed, so a program that opens it hears
        // only what the module sends from then on; the pseudo-terminal would have kept it all.
        if ((entries[1].revents & POLLIN) != 0 && pty_.slave_opened())
            pty_.drop_unread_input();
        const pollfd& entry = entries[0];
        if ((entry.revents & POLLIN) != 0) {
            if (const int error = read_input(steady_now_ms()))
                return error;
        } else if ((entry.revents & (POLLHUP | POLLERR)) != 0) {
            // No program has the slave open right now; it may open it again.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return 0;
}

int PtyRunner::write_due(std::uint64_t now_ms)
{
    Bytes due;
    while (const auto byte = module_.take(now_ms))
        due.push_back(*byte);
    if (due.empty())
        return 0;
    std::size_t sent = 0;
    while (sent < due.size()) {
        const ssize_t put = ::write(pty_.master_fd(), due.data() + sent, due.size() - sent);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // the program's input queue is full: the rest is lost, as on a real line
        } else {
            return errno;
        }
    }
    return 0;
}

int PtyRunner::read_input(std::uint64_t now_ms)
{
    std::uint8_t buffer[256];
    const ssize_t got = ::read(pty_.master_fd(), buffer, sizeof buffer);
    if (got < 0)
        return (errno == EAGAIN || errno == EINTR || errno == EIO) ? 0 : errno;
    for (ssize_t i = 0; i < got; ++i)
        module_.receive(buffer[i], now_ms);
    return 0;
}

}  // namespace lumtar::sim
