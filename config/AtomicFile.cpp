#include "config/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumtar {

namespace {

constexpr mode_t kNewFileMode = 0644;

std::string fault(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

bool write_all(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void sync_folder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::filesystem::path& path,
                                                 std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fault("cannot create a file in " + folder.string(), errno);

    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
    std::optional<std::string> error;
    if (::fchmod(fd, mode) != 0 || !write_all(fd, bytes))
        error = fault("cannot write " + temporary, errno);
    else if (::fsync(fd) != 0)
        error = fault("cannot flush " + temporary, errno);
    if (::close(fd) != 0 && !error)
        error = fault("cannot close " + temporary, errno);
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = fault("cannot replace " + path.string(), errno);
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    sync_folder(folder);
    return std::nullopt;
}

}  // namespace lumtar
