/*
 * Writes a whole file so that readers see either the old contents or the new ones.
 * write_file_atomically resolves symbolic links to the real target, takes the existing permissions
 * or 0644, and removes leftover temporaries of dead processes. It then writes the bytes to a
 * temporary in the same folder, flushes them, renames the temporary over the target and syncs the
 * folder. The unnamed way opens an O_TMPFILE file and links it in only when complete. Where that
 * is not possible, the named way uses mkstemp with a name the stale-file sweep recognises.
 * Failures become a WriteFault carrying the system error text.
 */
#include "config/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;
constexpr int kMostLinks = 40;  // as the kernel allows in one path
constexpr int kNameAttempts = 16;
// Our temporary files are ".<target name>.lumtar.<process id>.<six characters>".
constexpr std::string_view kTemporaryMark = ".lumtar.";
constexpr std::size_t kSuffixLength = 6;

// Appends the text of the given errno value, so callers must capture errno before any later call
// can change it.
WriteFault fault(const std::string& what, int error)
{
    return {ids::kFileSavingError, what + ": " + std::strerror(error)};
}

// Loops because write may store fewer bytes than asked. An interrupted write is retried; a zero
// count or any other error returns false.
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
void sync_folder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The path with every symbolic link at its end followed; what it names need not exist.
std::optional<fs::path> follow_links(fs::path path)
{
    // At most 40 hops; a longer chain, such as a loop of links, yields nothing, which the caller
    // reports as ELOOP.
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat info {};
        // A path that does not exist, or that is not a link, ends the walk, so the target may be a
        // file the save will create.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        // A relative link target is resolved from the link's own folder; for example, link /a/b ->
        // c becomes /a/c.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

std::string temporary_prefix(const fs::path& target)
{
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

std::string temporary_name(const fs::path& target)
{
    // The counter is shared across threads, so two names made in the same clock tick still get
    // different seeds.
    static std::atomic<std::uint64_t> counter{0};
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    std::string suffix;
    // Six characters from the 62-character alphabet, each taken from the next base-62 digit of the
    // seed.
    for (std::size_t i = 0; i < kSuffixLength; ++i, seed /= kDigits.size())
        suffix += kDigits[seed % kDigits.size()];
    return temporary_prefix(target) + std::to_string(::getpid()) + "." + suffix;
}

// Temporary files of this target that a save of ours left when it was killed: named by a
// process that no longer runs. A save still running elsewhere keeps its file.
void remove_stale_temporaries(const fs::path& folder, const fs::path& target)
{
    const std::string prefix = temporary_prefix(target);
    std::error_code error;
    // Errors while listing end the sweep quietly; cleanup never fails a save.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        pid_t owner = 0;
        // Example: for target config.bin, the name .config.bin.lumtar.4242.a1B2c3 gives owner 4242
        // and suffix .a1B2c3 of length 7; any other shape is skipped.
        const auto [after, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), owner);
        const std::string_view suffix(after, static_cast<std::size_t>(rest.data() + rest.size() - after));
        if (parsed != std::errc() || owner <= 0 || suffix.size() != kSuffixLength + 1 || suffix[0] != '.')
            continue;
        // A file is removed only when its process is gone (ESRCH). Our own process is skipped, and
        // a process that exists but cannot be signalled keeps its file.
        if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlink(it->path().c_str());
    }
}

// Writes the bytes to an open file and flushes them to the disk.
std::optional<WriteFault> fill(int fd, mode_t mode, std::span<const std::uint8_t> bytes, const std::string& name)
{
    // The mode is set explicitly because a new temporary gets its mode from creation and the
    // umask, not from the target.
    if (::fchmod(fd, mode) != 0 || !write_all(fd, bytes))
        return fault("cannot write " + name, errno);
    // Flushing here means the rename that follows exposes bytes already on the disk.
    if (::fsync(fd) != 0)
        return fault("cannot flush " + name, errno);
    return std::nullopt;
}

std::optional<WriteFault> replace_with(const fs::path& temporary, const fs::path& target)
{
    if (::rename(temporary.c_str(), target.c_str()) == 0)
        return std::nullopt;
    // errno is saved before unlink, which may overwrite it.
    const int error = errno;
    ::unlink(temporary.c_str());
    return fault("cannot replace " + target.string(), error);
}

// An unnamed file in the folder, linked in under a temporary name once complete and renamed
// over the target at once. Nothing when the system offers no unnamed files or cannot link
// one; the caller then takes the named way.
std::optional<std::optional<WriteFault>> write_unnamed(const fs::path& folder, const fs::path& target, mode_t mode,
                                                       std::span<const std::uint8_t> bytes)
{
    // There are three results. An outer nothing means fall back to the named way. An inner nothing
    // means saved. An inner fault means writing failed, and that is not retried the named way.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return std::nullopt;
    if (auto error = fill(fd, mode, bytes, "a new file in " + folder.string())) {
        ::close(fd);
        return error;
    }
    // The open descriptor's path under /proc lets linkat give the unnamed file a name.
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = folder / temporary_name(target);
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(fd);
            return replace_with(temporary, target);
        }
        // A name clash tries a fresh name, up to 16 times; any other link error falls back to the
        // named way.
        if (errno != EEXIST)
            break;
    }
    ::close(fd);
    return std::nullopt;
}

std::optional<WriteFault> write_named(const fs::path& folder, const fs::path& target, mode_t mode,
                                      std::span<const std::uint8_t> bytes)
{
    std::string temporary = (folder / temporary_name(target)).string();
    // The six random characters become XXXXXX, which mkstemp replaces. The name therefore keeps
    // the prefix and process id that the stale sweep looks for.
    temporary.replace(temporary.size() - kSuffixLength, kSuffixLength, kSuffixLength, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fault("cannot create a file in " + folder.string(), errno);
    std::optional<WriteFault> error = fill(fd, mode, bytes, temporary);
    // A close error counts only when writing succeeded, so the first fault is the one reported.
    if (::close(fd) != 0 && !error)
        error = fault("cannot close " + temporary, errno);
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return replace_with(temporary, target);
}

}  // namespace

std::optional<WriteFault> write_file_atomically(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes, TemporaryFile temporary)
{
    const std::optional<fs::path> target = follow_links(path);
    if (!target)
        return fault("cannot follow the link " + path.string(), ELOOP);
    struct stat existing {};
    mode_t mode = kNewFileMode;
    // stat follows links too; a missing target just keeps the 0644 default.
    if (::stat(target->c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return WriteFault{ids::kNotRegularFile, path.string()};
        // Keeps the permission bits plus the setuid, setgid and sticky bits, and drops the file
        // type.
        mode = existing.st_mode & 07777;
    }
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    // Runs before this save creates its temporary; our own process id is skipped in any case.
    remove_stale_temporaries(folder, *target);

    std::optional<WriteFault> error;
    std::optional<std::optional<WriteFault>> unnamed;
    if (temporary == TemporaryFile::Unnamed)
        unnamed = write_unnamed(folder, *target, mode, bytes);
    // The named way runs when Named is asked for, or when the unnamed way returned nothing.
    error = unnamed ? *unnamed : write_named(folder, *target, mode, bytes);
    if (!error)
        sync_folder(folder);
    return error;
}

}  // namespace lumtar
