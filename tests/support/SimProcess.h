/*
 * Starts the simulator program as a child process and keeps a pipe to its standard output so that
 * the first line it prints can be taken as the device path. The constructor spawns the child,
 * reads that line with a ten-second bound, and stops the child again if nothing usable arrived.
 * stop() sends SIGTERM, waits for the exit code and closes the pipe; the destructor calls it too,
 * and a second call only returns the stored code.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace lumtar::test {

// lumtar-sim running on its own pseudo-terminal: started with the given options, the device
// path taken from its first line, stopped with SIGTERM when the object goes away.
class SimProcess {
public:
    SimProcess(const std::string& program, const std::vector<std::string>& options)
    {
        int out_pipe[2];
        // O_CLOEXEC keeps both pipe ends from leaking into any program this process starts later.
        if (pipe2(out_pipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), options.begin(), options.end());
        pid_ = detail::spawn(argv, out_pipe[1], -1);
        // The parent drops its write end so that the read end sees end-of-file once the child's
        // output closes, instead of waiting out the whole deadline.
        close(out_pipe[1]);
        out_ = out_pipe[0];
        device_ = read_first_line();
        // An empty line covers a timeout, an early end-of-file and a blank first line alike.
        if (device_.empty()) {
            stop();
            throw std::runtime_error("lumtar-sim printed no device path");
        }
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& device() const { return device_; }

    // SIGTERM, then the exit code (-1 when it did not exit normally).
    int stop()
    {
        // After a first stop() pid_ is -1, so later calls, including the destructor's, only return
        // the stored code.
        if (pid_ <= 0)
            return exit_code_;
        kill(pid_, SIGTERM);
        exit_code_ = detail::wait_exit(pid_);
        pid_ = -1;
        if (out_ >= 0)
            close(out_);
        out_ = -1;
        return exit_code_;
    }

private:
    std::string read_first_line()
    {
        // The deadline is fixed once, so the whole line gets at most ten seconds in total, not ten
        // seconds per byte.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string line;
        pollfd entry{out_, POLLIN, 0};
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // A poll() of 0 (timeout) or -1 (error) ends the line with whatever has been
            // collected.
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                break;
            char c = 0;
            // Reading one byte at a time takes nothing past the newline out of the pipe; a read of
            // 0 (end-of-file) or an error also ends the line, and the newline itself is not kept.
            if (read(out_, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int exit_code_ = -1;
    std::string device_;
};

}  // namespace lumtar::test
