#include "platform/PortList.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>

namespace lumtar {

namespace fs = std::filesystem;

namespace {

// Device name prefixes in the order the list shows them; ttyS needs a hardware check.
constexpr std::string_view kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
constexpr int kPortUnknown = 0;

// The number after the prefix, when the rest of the name is all digits.
std::optional<unsigned> port_number(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// The serial core's port type: from sysfs, else asked of the device itself.
std::optional<int> port_type(const fs::path& sys_entry, const fs::path& device)
{
    std::ifstream file(sys_entry / "type");
    int type = 0;
    if (file >> type)
        return type;
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    serial_struct info{};
    const int result = ::ioctl(fd, TIOCGSERIAL, &info);
    ::close(fd);
    if (result != 0)
        return std::nullopt;
    return info.type;
}

// Every kernel lists ttyS0..ttyS31 whether or not a UART is fitted; only those bound to a
// driver with a known UART type are real.
bool builtin_port_present(const PortListRoots& roots, const std::string& name, const fs::path& device)
{
    const fs::path sys_entry = fs::path(roots.sys) / "class" / "tty" / name;
    std::error_code error;
    if (!fs::exists(sys_entry / "device" / "driver", error))
        return false;
    const std::optional<int> type = port_type(sys_entry, device);
    return !type || *type != kPortUnknown;
}

// Device file name -> by-id link name.
std::map<std::string, std::string> by_id_names(const PortListRoots& roots)
{
    std::map<std::string, std::string> names;
    std::error_code error;
    for (const auto& link : fs::directory_iterator(fs::path(roots.dev) / "serial" / "by-id", error)) {
        std::error_code link_error;
        const fs::path target = fs::read_symlink(link.path(), link_error);
        if (!link_error)
            names.emplace(target.filename().string(), link.path().filename().string());
    }
    return names;
}

}  // namespace

std::string SerialPortEntry::display_name() const
{
    return by_id.empty() ? device : device + "  (" + by_id + ")";
}

std::vector<SerialPortEntry> list_serial_ports(const PortListRoots& roots)
{
    struct Found {
        std::size_t group;
        unsigned number;
        SerialPortEntry entry;
    };
    std::vector<Found> found;
    const std::map<std::string, std::string> by_id = by_id_names(roots);
    std::error_code error;
    for (const auto& file : fs::directory_iterator(roots.dev, error)) {
        const std::string name = file.path().filename().string();
        for (std::size_t group = 0; group < std::size(kPrefixes); ++group) {
            const std::optional<unsigned> number = port_number(name, kPrefixes[group]);
            if (!number)
                continue;
            if (group == 0 && !builtin_port_present(roots, name, file.path()))
                break;
            const auto id = by_id.find(name);
            found.push_back({group, *number, {file.path().string(), id == by_id.end() ? std::string() : id->second}});
            break;
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.group, a.number) < std::tie(b.group, b.number);
    });
    std::vector<SerialPortEntry> ports;
    for (Found& f : found)
        ports.push_back(std::move(f.entry));
    return ports;
}

}  // namespace lumtar
