/*
 * Gathers what the system says about a serial device without opening it. gather_port_facts fills
 * one PortFacts in a fixed order: it resolves the name, stats the node for type, mode, owner and
 * effective access, and compares the node's group with both the group database and the groups this
 * process carries. Only once the node exists does it look up the by-id link and the lock holder.
 * It then scans the proc root for processes holding the resolved path and for the modem manager,
 * and finally lists the ports present.
 */
#include "platform/PortDiagnosis.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lumtar {

namespace fs = std::filesystem;

namespace {

// Group and password entries may be long (a group with many members): the scratch buffer
// grows until the entry fits, up to a bound.
constexpr std::size_t kFirstScratch = 4096;
constexpr std::size_t kMostScratch = 1 << 20;

// The device numbers Linux gives the slave sides of pseudo-terminals (/dev/pts/N).
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;

template <class Entry, class Key, class Lookup>
bool look_up(Key key, Entry& entry, std::vector<char>& scratch, Lookup lookup)
{
    for (std::size_t size = kFirstScratch; size <= kMostScratch; size *= 2) {
        scratch.assign(size, '\0');
        Entry* found = nullptr;
        const int error = lookup(key, &entry, scratch.data(), scratch.size(), &found);
        if (error == ERANGE)
            continue;
        return error == 0 && found != nullptr;
    }
    return false;
}

std::string user_name(uid_t uid)
{
    passwd entry{};
    std::vector<char> scratch;
    // pw_name is copied into the returned string while `scratch` is still alive; an unknown uid
    // comes back as its number, e.g. "1000".
    return look_up(uid, entry, scratch, ::getpwuid_r) ? entry.pw_name : std::to_string(uid);
}

std::string group_name(gid_t gid)
{
    group entry{};
    std::vector<char> scratch;
    return look_up(gid, entry, scratch, ::getgrgid_r) ? entry.gr_name : std::to_string(gid);
}

// Whether the group database puts the user in the group, as primary group or as a member.
bool listed_in_group(uid_t uid, gid_t gid)
{
    passwd user{};
    std::vector<char> user_scratch;
    if (!look_up(uid, user, user_scratch, ::getpwuid_r))
        return false;
    // A user's primary group is recorded in the passwd entry, not in the group's member list, so
    // it is checked first.
    if (user.pw_gid == gid)
        return true;
    group entry{};
    std::vector<char> scratch;
    if (!look_up(gid, entry, scratch, ::getgrgid_r))
        return false;
    // gr_mem ends with a null pointer.
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member)
        if (std::string_view(*member) == user.pw_name)
            return true;
    return false;
}

bool process_has_group(gid_t gid)
{
    // The effective gid is checked on its own because POSIX leaves it open whether getgroups
    // includes it.
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // The second call may fill fewer entries, or fail with -1; only what it filled is searched.
    groups.resize(static_cast<std::size_t>(std::max(got, 0)));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

void node_facts(PortFacts& facts)
{
    struct stat info{};
    if (::stat(facts.device.c_str(), &info) != 0)
        return;
    facts.exists = true;
    facts.char_device = S_ISCHR(info.st_mode);
    facts.pseudo_terminal = facts.char_device && major(info.st_rdev) >= kFirstPtySlaveMajor &&
                            major(info.st_rdev) <= kLastPtySlaveMajor;
    // Keeps the permission bits together with setuid, setgid and sticky, dropping the file-type
    // bits.
    facts.mode = info.st_mode & 07777;
    facts.owner = user_name(info.st_uid);
    facts.group = group_name(info.st_gid);
    // AT_EACCESS tests with the effective ids, as an open by this process would, without opening
    // the port.
    facts.accessible = ::faccessat(AT_FDCWD, facts.device.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    facts.user_in_group = listed_in_group(::geteuid(), info.st_gid);
    facts.session_has_group = process_has_group(info.st_gid);
}

std::string by_id_name(const std::string& resolved, const PortListRoots& roots)
{
    std::error_code error;
    // With the error_code form, a missing by-id folder gives an empty loop rather than an
    // exception.
    for (const auto& link : fs::directory_iterator(fs::path(roots.dev) / "serial" / "by-id", error)) {
        std::error_code link_error;
        if (fs::weakly_canonical(link.path(), link_error).string() == resolved && !link_error)
            return link.path().filename().string();
    }
    return {};
}

std::optional<pid_t> process_number(const fs::path& entry)
{
    const std::string name = entry.filename().string();
    pid_t pid = 0;
    // Only names made entirely of digits naming a positive number count as processes; "self" and
    // "12a" are skipped.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

std::string program_name(const fs::path& process)
{
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// A process whose descriptors we may not read (another user's, unless we are root) is
// passed over: the system does not tell.
bool has_open(const fs::path& process, const std::string& resolved)
{
    std::error_code error;
    for (const auto& descriptor : fs::directory_iterator(process / "fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(descriptor.path(), unreadable).string() == resolved && !unreadable)
            return true;
    }
    return false;
}

void process_facts(PortFacts& facts, const DiagnosisRoots& roots)
{
    const pid_t self = ::getpid();
    std::error_code error;
    for (const auto& process : fs::directory_iterator(roots.proc, error)) {
        const std::optional<pid_t> pid = process_number(process.path());
        // This process is skipped so that its own descriptors never list it as a holder.
        if (!pid || *pid == self)
            continue;
        const std::string program = program_name(process.path());
        // Checked for every process, even when the device does not exist.
        if (program == kModemManager)
            facts.modem_manager_running = true;
        // has_open compares each descriptor's link target against the resolved path, so this only
        // matches if `resolved` is the canonical device path.
        if (facts.exists && has_open(process.path(), facts.resolved))
            facts.open_by.push_back({*pid, program});
    }
    // Sorted by process number so the list comes out in the same order on every scan.
    std::sort(facts.open_by.begin(), facts.open_by.end(),
              [](const PortLock::Holder& a, const PortLock::Holder& b) { return a.pid < b.pid; });
}

// Programs lock a port by the name they were given; a by-id name and its device are both asked.
std::optional<PortLock::Holder> lock_holder(const PortFacts& facts, const DiagnosisRoots& roots)
{
    if (auto holder = PortLock::holder_of(facts.device, roots.lock_folder))
        return holder;
    if (facts.resolved != facts.device)
        return PortLock::holder_of(facts.resolved, roots.lock_folder);
    return std::nullopt;
}

}  // namespace

PortFacts gather_port_facts(const std::string& device, const DiagnosisRoots& roots)
{
    PortFacts facts;
    facts.device = device;
    std::error_code error;
    // An empty name stays empty; if resolution fails or yields nothing, the name as given is used.
    facts.resolved = device.empty() ? device : fs::weakly_canonical(device, error).string();
    if (error || facts.resolved.empty())
        facts.resolved = device;
    facts.user = user_name(::geteuid());
    node_facts(facts);
    if (facts.exists) {
        facts.by_id = by_id_name(facts.resolved, roots.ports);
        facts.lock_holder = lock_holder(facts, roots);
    }
    process_facts(facts, roots);
    facts.present = list_serial_ports(roots.ports);
    return facts;
}

// Bit i tests 0400 >> i, so 0660 on a character device gives "crw-rw----"; setuid, setgid and
// sticky bits are not shown.
std::string mode_text(bool char_device, mode_t mode)
{
    constexpr char kLetters[] = "rwxrwxrwx";
    std::string text(1, char_device ? 'c' : '-');
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400u >> bit)) != 0 ? kLetters[bit] : '-';
    return text;
}

}  // namespace lumtar
