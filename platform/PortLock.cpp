#include "platform/PortLock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace lumtar {

namespace {

constexpr std::string_view kDevicePrefix = "/dev/";
constexpr int kAttempts = 2;  // a stale lock is removed once, then taken

// The process number a lock file names; nothing for a file that names none.
std::optional<pid_t> read_owner(const std::string& path)
{
    std::ifstream in(path);
    long pid = 0;
    if (!(in >> pid) || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool process_alive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the process has the device open. A lock file outlives a process that crashed, and its
// number may since belong to another program: only one holding the device holds the lock. When
// the process's descriptors cannot be read, its lock file is believed.
bool holds_device(pid_t pid, const std::string& device)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(device, error);
    std::filesystem::directory_iterator descriptors("/proc/" + std::to_string(pid) + "/fd", error);
    if (error)
        return true;
    for (const auto& entry : descriptors) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == target && !unreadable)
            return true;
    }
    return false;
}

bool write_owner(int fd)
{
    std::array<char, 16> text{};
    const int length = std::snprintf(text.data(), text.size(), "%10d\n", static_cast<int>(::getpid()));
    return length > 0 && ::write(fd, text.data(), static_cast<std::size_t>(length)) == length;
}

}  // namespace

PortLock::~PortLock()
{
    release();
}

PortLock::PortLock(PortLock&& other) noexcept : path_(std::move(other.path_))
{
    other.path_.clear();
}

PortLock& PortLock::operator=(PortLock&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void PortLock::release()
{
    if (path_.empty())
        return;
    ::unlink(path_.c_str());
    path_.clear();
}

std::string PortLock::file_name(const std::string& device)
{
    std::string name = device;
    if (name.starts_with(kDevicePrefix))
        name.erase(0, kDevicePrefix.size());
    else if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
        if (c == '/')
            c = '_';
    return "LCK.." + name;
}

std::string PortLock::program_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::string PortLock::describe(const Holder& holder)
{
    const std::string process = "process " + std::to_string(holder.pid);
    return holder.program.empty() ? process : holder.program + " (" + process + ")";
}

std::string PortLock::describe(const std::vector<Holder>& holders)
{
    std::string text;
    for (const Holder& holder : holders)
        text += (text.empty() ? "" : ", ") + describe(holder);
    return text;
}

std::optional<PortLock::Holder> PortLock::holder_of(const std::string& device, const std::string& folder)
{
    const std::optional<pid_t> owner = read_owner(folder + "/" + file_name(device));
    if (!owner || !process_alive(*owner) || !holds_device(*owner, device))
        return std::nullopt;
    return Holder{*owner, program_of(*owner)};
}

PortLock::Outcome PortLock::acquire(const std::string& device, const std::string& folder)
{
    const std::string path = folder + "/" + file_name(device);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written = write_owner(fd);
            ::close(fd);
            if (!written) {
                ::unlink(path.c_str());
                return {};
            }
            return {PortLock(path), std::nullopt};
        }
        if (errno != EEXIST)
            return {};  // no lock folder we may write: the descriptor's lock alone guards the port
        if (std::optional<Holder> holder = holder_of(device, folder))
            return {PortLock(), std::move(holder)};
        ::unlink(path.c_str());
    }
    return {};
}

}  // namespace lumtar
