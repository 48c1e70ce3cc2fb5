/*
 * Runs a child program with stdin on /dev/null and collects its stdout and stderr through two
 * pipes. The parent polls both pipes until each reaches end of file or the deadline passes. On the
 * deadline it kills the child and marks the run timed out. It then reaps the child with a bounded
 * wait, so neither reading nor waiting can hang a test.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

// posix_spawn is handed the parent's environment through this.
extern char** environ;

namespace lumtar::test {

// Runs a program to its end and keeps what it printed.
struct ProcessResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    bool timed_out = false;  // still running at its deadline, so killed
};

namespace detail {

// argv[0] must be a path, as posix_spawn does no PATH search. A negative descriptor leaves that
// stream as inherited. Throws when the child cannot be started.
inline pid_t spawn(const std::vector<std::string>& argv, int out_fd, int err_fd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    if (err_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

// A child that has not ended within the time-out is killed; that counts as no normal exit.
inline int wait_exit(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        // WNOHANG plus a 5 ms sleep turns the wait into a poll that can honour the deadline.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // EINTR just retries; any other error means there is no child to wait for.
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After SIGKILL, a blocking waitpid reaps the child so it is not left as a zombie.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

}  // namespace detail

// The program is killed when it has not closed its output by the time-out.
inline ProcessResult run_process(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int out_pipe[2];
    int err_pipe[2];
    // O_CLOEXEC keeps the pipes out of the child; the dup2 actions give it only the two write
    // ends, as its stdout and stderr.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = detail::spawn(argv, out_pipe[1], err_pipe[1]);
    // The parent drops its write ends, so each pipe reports end of file once the child and
    // anything it spawned have closed theirs.
    close(out_pipe[1]);
    close(err_pipe[1]);

    ProcessResult result;
    std::array<pollfd, 2> fds{{{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open_pipes = 2;
    while (open_pipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        // The wait is the time left to the deadline, so one poll never outlasts it; EINTR loops
        // back.
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            // A read of 0 or an error, which also follows POLLHUP, closes that pipe and takes it
            // out of the poll set by making its descriptor negative.
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& entry : fds)
        if (entry.fd >= 0)
            close(entry.fd);
    // A killed child is reaped at once; otherwise this waits up to ten seconds more after the
    // output closed.
    result.exit_code = detail::wait_exit(pid);
    return result;
}

}  // namespace lumtar::test
