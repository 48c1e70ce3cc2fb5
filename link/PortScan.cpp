/*
 * Looks for the port on which a module announces itself. run() reports the device list, pauses,
 * then makes two passes in which each device goes to try_port. try_port opens the device, waits,
 * and tries the handshake up to ten times. The first accepted handshake returns the port still
 * open; otherwise the status shows "no module" with the scan-failure advice and nothing is
 * returned.
 */
#include "link/PortScan.h"

#include "base/MessageKeys.h"
#include "link/LinkObserver.h"
#include "link/PortDoctor.h"
#include "link/Primitives.h"
#include "platform/Clock.h"
#include "platform/PortList.h"

namespace lumtar {

namespace {

constexpr int kPasses = 2;
constexpr int kAttempts = 10;
constexpr std::uint32_t kStartPauseMs = 2000;
constexpr std::uint32_t kAfterOpenMs = 2000;
constexpr std::uint32_t kAfterBusyMs = 1000;
constexpr std::uint32_t kBetweenAttemptsMs = 200;
constexpr std::uint32_t kAfterFoundMs = 1000;
constexpr std::uint32_t kAfterNothingMs = 2000;
// The status bar holds one line: the advice follows the text on it.
constexpr std::string_view kHintSeparator = " – ";

}  // namespace

PortScan::PortScan(Lister lister, Factory factory) : lister_(std::move(lister)), factory_(std::move(factory)) {}

PortScan PortScan::system()
{
    return PortScan(
        [] {
            std::vector<std::string> devices;
            for (const SerialPortEntry& entry : list_serial_ports())
                devices.push_back(entry.device);
            return devices;
        },
        [](const std::string&) { return std::make_unique<TCommPort>(); });
}

int PortScan::progress_step(std::size_t port_count)
{
    // Zero ports give step 0 instead of dividing by zero; seven ports give 100/7 = 14, then 7.
    return port_count == 0 ? 0 : (100 / static_cast<int>(port_count)) / 2;
}

std::optional<ScanResult> PortScan::run(Clock& clock, LinkObserver& observer) const
{
    const std::vector<std::string> devices = lister_();
    observer.scan_ports_listed(devices);
    observer.status(0, Message::key(ids::kStartScanning));
    observer.gauge_visible(true);
    observer.gauge(0);
    clock.sleep_ms(kStartPauseMs);

    // With three ports the step is 16, so the gauge shows 0, 16, 32, 48, 64 and 80 before the six
    // tries.
    const int step = progress_step(devices.size());
    int progress = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& device : devices) {
            observer.gauge(progress);
            progress += step;
            // The first module found ends both passes; the remaining devices are not opened.
            if (auto found = try_port(device, clock, observer))
                return found;
        }
    }
    Message nothing = Message::key(ids::kNoModule);
    observer.status(0, append_diagnosis(nothing, diagnose_scan_failure(devices.size()), kHintSeparator));
    observer.gauge_visible(false);
    clock.sleep_ms(kAfterNothingMs);
    return std::nullopt;
}

std::optional<ScanResult> PortScan::try_port(const std::string& device, Clock& clock, LinkObserver& observer) const
{
    std::unique_ptr<TCommPort> port = factory_(device);
    observer.status(0, Message::key(ids::kOpeningPort).then_text(device));
    try {
        port->set_port_name(device);
        port->open();
    } catch (const ECommError&) {
        // Any failure to open is shown as the port being busy, whatever the system's reason.
        observer.status(0, Message::text(device).then(ids::kPortBusy));
        port.reset();
        clock.sleep_ms(kAfterBusyMs);
        return std::nullopt;
    }
    clock.sleep_ms(kAfterOpenMs);

    Primitives io(*port, clock);
    try {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            RawIdentity identity{};
            const Handshake result = try_handshake(io, identity, true);
            // A module that announces itself but did not hear the reply ends the attempts on this
            // port at once; no announcement at all is retried after a short pause.
            if (result == Handshake::NotHeard) {
                observer.status(0, Message::key(ids::kCableProblem));
                break;
            }
            if (result == Handshake::Accepted) {
                observer.status(0, Message::key(ids::kModuleFound).then_text(device));
                observer.gauge_visible(false);
                clock.sleep_ms(kAfterFoundMs);
                // The open port moves to the caller, who owns it from now on.
                return ScanResult{std::move(port), device, identity};
            }
            clock.sleep_ms(kBetweenAttemptsMs);
        }
    } catch (const ECommError&) {
        // A port that fails while it is watched is no port for the module: try the next one.
    }
    return std::nullopt;  // the port object closes as it goes
}

}  // namespace lumtar
