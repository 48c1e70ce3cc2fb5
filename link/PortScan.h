#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/CommPort.h"
#include "link/Session.h"

namespace lumtar {

class Clock;
class LinkObserver;

// A module found by the scan: the port, left open, and the identity it sent.
struct ScanResult {
    std::unique_ptr<TCommPort> port;
    std::string device;
    RawIdentity identity{};
};

// Looks for the port on which a module announces itself: two passes over the listed ports,
// each port opened in turn and watched for the module's "AT+PCPROG" (the user presses "PR").
class PortScan {
public:
    // The device paths to try, in order.
    using Lister = std::function<std::vector<std::string>()>;
    // A new, closed port object for a device (the scan sets the name and opens it).
    using Factory = std::function<std::unique_ptr<TCommPort>(const std::string& device)>;

    PortScan(Lister lister, Factory factory);
    // The system's serial ports and devices.
    static PortScan system();

    // Sleeps on the given clock; the worker's clock ends the scan when a stop is requested.
    std::optional<ScanResult> run(Clock& clock, LinkObserver& observer) const;

    // Gauge advance per port: half of an even share of 100, each division truncating.
    static int progress_step(std::size_t port_count);

private:
    std::optional<ScanResult> try_port(const std::string& device, Clock& clock, LinkObserver& observer) const;

    Lister lister_;
    Factory factory_;
};

}  // namespace lumtar
