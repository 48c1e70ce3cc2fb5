#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/PortList.h"
#include "platform/PortLock.h"

namespace lumtar {

// What the system tells about a serial device and the one who wants it, gathered without
// opening it: a port that is probed must not be disturbed, and opening a serial port raises
// its modem lines, which resets some hardware.
struct PortFacts {
    std::string device;    // as given
    std::string resolved;  // after symbolic links ("/dev/ttyUSB0" for a by-id name)
    std::string by_id;     // its /dev/serial/by-id name, empty when it has none
    bool exists = false;
    bool char_device = false;
    bool pseudo_terminal = false;  // the slave side of a pseudo-terminal pair
    std::string owner;  // user and group owning the device node
    std::string group;
    mode_t mode = 0;       // permission bits
    bool accessible = false;  // this process may read and write it

    std::string user;                // this process's user name
    bool user_in_group = false;      // the group database lists the user in the device's group
    bool session_has_group = false;  // this process carries that group now

    std::optional<PortLock::Holder> lock_holder;  // a live process whose lock file names the port
    std::vector<PortLock::Holder> open_by;        // other processes that have it open, where /proc shows it
    bool modem_manager_running = false;

    std::vector<SerialPortEntry> present;  // the system's serial ports
};

// Where the facts come from; tests point these at a fake tree.
struct DiagnosisRoots {
    std::string proc = "/proc";
    std::string lock_folder = PortLock::kLockFolder;
    PortListRoots ports;
};

// The name a modem manager's process has in /proc: it opens new serial devices to probe them.
inline constexpr const char* kModemManager = "ModemManager";

PortFacts gather_port_facts(const std::string& device, const DiagnosisRoots& roots = {});

// "crw-rw----" for a character device whose owner and group may read and write.
std::string mode_text(bool char_device, mode_t mode);

}  // namespace lumtar
