#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace lumtar::test {

// Writes to a pseudo-terminal's slave until it takes no more, as a line whose far end never
// reads. The kernel moves queued bytes on behind the writer's back, so one refused write does
// not mean full: the line counts as stuck once it has stayed unwritable for a while. Returns
// whether it got there (bounded either way).
inline bool fill_until_stuck(const std::string& slave_path)
{
    const int fd = ::open(slave_path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'x');
    bool stuck = false;
    for (int i = 0; i < 4096 && !stuck; ++i) {
        if (::write(fd, block.data(), block.size()) >= 0 || errno != EAGAIN)
            continue;
        pollfd entry{fd, POLLOUT, 0};
        stuck = ::poll(&entry, 1, 300) == 0;
    }
    ::close(fd);
    return stuck;
}

}  // namespace lumtar::test
