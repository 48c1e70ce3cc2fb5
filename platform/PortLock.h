#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumtar {

// The serial world's lock of a port: a file named after the device in the lock folder holding
// the owner's process number (ten characters and a line feed), so that two programs never talk
// on one line at once, root included. A lock whose process is gone, or no longer has the device
// open, is stale and taken over.
class PortLock {
public:
    static constexpr const char* kLockFolder = "/run/lock";

    struct Holder {
        pid_t pid = 0;
        std::string program;  // from /proc, empty when unknown
    };

    PortLock() = default;
    ~PortLock();
    PortLock(PortLock&& other) noexcept;
    PortLock& operator=(PortLock&& other) noexcept;
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // Takes the lock of `device` in `folder`. When another live process holds it, nothing is
    // taken and the holder is told. A folder that cannot be written leaves the port unlocked
    // (taken() is false): the descriptor's own lock still guards it.
    struct Outcome;
    static Outcome acquire(const std::string& device, const std::string& folder = kLockFolder);

    // The live process whose lock file names `device`, without taking anything.
    static std::optional<Holder> holder_of(const std::string& device, const std::string& folder = kLockFolder);

    bool taken() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    void release();

    // "LCK..ttyUSB0"; devices below /dev keep their sub-folders with "_" ("LCK..pts_3").
    static std::string file_name(const std::string& device);
    // What "program (process 1234)" says about a holder.
    static std::string describe(const Holder& holder);
    // The holders described one after another, separated by ", "; empty for none.
    static std::string describe(const std::vector<Holder>& holders);
    static std::string program_of(pid_t pid);

private:
    explicit PortLock(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

struct PortLock::Outcome {
    PortLock lock;
    std::optional<Holder> holder;  // set when another process holds the port
};

}  // namespace lumtar
