#pragma once

#include <string>

namespace lumtar {

// A pseudo-terminal pair: the master side for whoever plays the far end of a serial line, and
// the slave device path that a program opens as its serial port. The slave is kept open by
// this object too, so the master stays usable while the program closes and reopens the port.
class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Creates the pair with a raw line (no echo, no translation); 0 or the system error number.
    int open();
    void close();
    bool is_open() const { return master_ >= 0; }

    int master_fd() const { return master_; }
    const std::string& slave_path() const { return slave_path_; }

    // Drops what the master wrote and the program has not read yet.
    void drop_unread_input();

    // Readable when a program has opened the slave; slave_opened() takes the notices and says
    // whether there was one.
    int open_notices_fd() const { return open_notices_; }
    bool slave_opened();

private:
    int master_ = -1;
    int held_slave_ = -1;
    int open_notices_ = -1;
    std::string slave_path_;
};

}  // namespace lumtar
