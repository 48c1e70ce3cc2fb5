/*
 * Creates a pseudo-terminal pair, keeps its slave open in raw mode next to the master, and uses
 * inotify to report when another program opens the slave path. open() builds the pieces in order:
 * master, grant and unlock, slave path, held slave, open watch, then a non-blocking master. On any
 * failure close() releases whatever was made, so the object ends up either fully open or fully
 * closed.
 */
#include "platform/Pty.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace lumtar {

namespace {

int make_raw(int fd)
{
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return errno;
    ::cfmakeraw(&line);
    // CLOCAL ignores modem lines, which a pseudo-terminal lacks, and CREAD enables receiving. VMIN
    // 1 with VTIME 0 makes a blocking read return once one byte is there.
    line.c_cflag |= CLOCAL | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &line) == 0 ? 0 : errno;
}

}  // namespace

Pty::~Pty()
{
    close();
}

int Pty::open()
{
    // Opening again first discards any pair this object already held.
    close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return errno;
    std::array<char, 128> name{};
    int error = 0;
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name.data(), name.size()) != 0)
        error = errno;
    if (error == 0) {
        slave_path_ = name.data();
        // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
        held_slave_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        error = held_slave_ < 0 ? errno : make_raw(held_slave_);
    }
    // Watched only from here on, so that the pair's own opening is no program's.
    if (error == 0) {
        open_notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (open_notices_ < 0 || ::inotify_add_watch(open_notices_, slave_path_.c_str(), IN_OPEN) < 0)
            error = errno;
    }
    if (error == 0 && ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
        error = errno;
    if (error != 0)
        close();
    return error;
}

void Pty::close()
{
    if (open_notices_ >= 0)
        ::close(open_notices_);
    if (held_slave_ >= 0)
        ::close(held_slave_);
    if (master_ >= 0)
        ::close(master_);
    // Resetting to -1 makes close() repeatable, so the destructor after an explicit close closes
    // nothing twice.
    open_notices_ = -1;
    held_slave_ = -1;
    master_ = -1;
    slave_path_.clear();
}

void Pty::drop_unread_input()
{
    if (held_slave_ >= 0)
        ::tcflush(held_slave_, TCIFLUSH);
}

bool Pty::slave_opened()
{
    if (open_notices_ < 0)
        return false;
    // Only opens are watched: any notice read is one.
    alignas(inotify_event) std::array<char, 4096> notices{};
    bool opened = false;
    // The descriptor is non-blocking, so the loop drains every queued notice and ends when none is
    // left; several opens since the last call still give a single true.
    while (::read(open_notices_, notices.data(), notices.size()) > 0)
        opened = true;
    return opened;
}

}  // namespace lumtar
