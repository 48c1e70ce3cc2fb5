/*
 * Runs PortScan over fake ports in virtual time and checks the port it picks, the gauge
 * percentages and the status lines it reports, then runs the Komunikacja worker with such a scan.
 * FakePorts hands PortScan two callbacks: one that lists the port names, and one that builds a
 * TCommPort over a LoopbackDevice joined to that name's simulated module and to the shared
 * VirtualClock. Each simulated module is shaped by its SimOptions, so a port can be busy, silent,
 * deaf or announcing. The worker tests bound every run with observer hooks and a watchdog so that
 * a stuck worker fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>

#include "support/RecordingObserver.h"
#include "support/Watchdog.h"
#include "link/Komunikacja.h"
#include "link/PortScan.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"

namespace lumtar::worker_test {

using test::first_keys;
using test::RecordingObserver;
namespace {

// Catalogue keys of the status lines the scan and worker report.
constexpr int kStartScanning = 305;
constexpr int kOpeningPort = 306;
constexpr int kPortBusy = 307;
constexpr int kModuleFound = 309;
constexpr int kNoModule = 310;
constexpr int kCableProblem = 161;
constexpr int kNoPortsPresent = 962;
constexpr int kPressPr = 978;
constexpr int kCheckCablePower = 979;

// A period of 0 means the module never announces, so the port opens but no handshake starts.
sim::SimOptions silent()
{
    sim::SimOptions options;
    options.announce_period_ms = 0;
    return options;
}

sim::SimOptions deaf()
{
    sim::SimOptions options;
    options.deaf = true;
    return options;
}

// Fake serial ports in virtual time: each name is a busy port or a line to a simulated module.
struct FakePorts {
    void add(const std::string& device, sim::SimOptions options)
    {
        // names keeps the order the scan sees; modules is keyed by name, so adding a name twice
        // lists it twice but keeps the first module.
        names.push_back(device);
        modules.emplace(device, std::make_unique<sim::SimModule>(std::move(options)));
    }
    void add_busy(const std::string& device)
    {
        add(device, silent());
        busy.insert(device);
    }

    PortScan scan()
    {
        // Both callbacks capture this, so the returned scan must not outlive or be used after
        // moving this FakePorts.
        return PortScan([this] { return names; },
                        [this](const std::string& device) {
                            // Each open builds a new loopback over the same module; at() throws
                            // for a name that was never added.
                            auto loopback = std::make_unique<sim::LoopbackDevice>(*modules.at(device), clock);
                            if (busy.count(device))
                                loopback->fail_open(EBUSY);
                            return std::make_unique<TCommPort>(std::move(loopback));
                        });
    }

    VirtualClock clock;
    std::vector<std::string> names;
    std::map<std::string, std::unique_ptr<sim::SimModule>> modules;
    std::set<std::string> busy;
    RecordingObserver observer;
};

TEST(PortScan, ProgressStepIsHalfAnEvenShareTruncated)
{
    // Half an even share of 100, truncated: one port gives 50, three give half of 33, that is 16,
    // seven give 7, 51 give 0, and zero ports give 0 without dividing.
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 50}, {3, 16}, {7, 7}, {51, 0}};
    for (const auto& [ports, step] : cases)
        EXPECT_EQ(PortScan::progress_step(ports), step) << ports;
}

sim::SimOptions announcing_with(bool crlf, sim::SimOptions options = {})
{
    options.announce_crlf = crlf;
    return options;
}

TEST(PortScan, FindsTheModuleOnTheThirdOfThreePorts)
{
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "announced with CR LF" : "announced with CR");
        FakePorts ports;
        // The busy port fails its open with EBUSY and the scan reports it and moves on.
        ports.add_busy("/dev/ttyS0");
        ports.add("/dev/ttyUSB0", silent());
        ports.add("/dev/ttyUSB1", announcing_with(crlf));
        const auto found = ports.scan().run(ports.clock, ports.observer);

        ASSERT_TRUE(found);
        EXPECT_EQ(found->device, "/dev/ttyUSB1");
        EXPECT_TRUE(found->port->is_open());
        const ModuleIdentity identity = decode_identity(found->identity);
        EXPECT_EQ(identity.model_code, 2);
        EXPECT_EQ(identity.version, "3.71");
        const auto record = ports.observer.snapshot();
        // With three ports the step is 16: the gauge starts at 0, then is set before each open to
        // 0, 16 and 32.
        EXPECT_EQ(record.gauges, (std::vector<int>{0, 0, 16, 32}));
        // Shown when the scan starts and hidden when it ends.
        EXPECT_EQ(record.gauge_shown, (std::vector<bool>{true, false}));
        EXPECT_EQ(record.statuses, (std::vector<Message>{
                                       Message::key(kStartScanning),
                                       Message::key(kOpeningPort).then_text("/dev/ttyS0"),
                                       Message::text("/dev/ttyS0").then(kPortBusy),
                                       Message::key(kOpeningPort).then_text("/dev/ttyUSB0"),
                                       Message::key(kOpeningPort).then_text("/dev/ttyUSB1"),
                                       Message::key(kModuleFound).then_text("/dev/ttyUSB1"),
                                   }));
    }
}

TEST(PortScan, TwoPassesWithoutAModule)
{
    FakePorts ports;
    ports.add_busy("/dev/ttyS0");
    ports.add("/dev/ttyUSB0", silent());
    ports.add("/dev/ttyACM0", silent());
    EXPECT_FALSE(ports.scan().run(ports.clock, ports.observer));
    const auto record = ports.observer.snapshot();
    // The gauge is not reset between passes: the second pass goes on at 48, 64 and 80.
    EXPECT_EQ(record.gauges, (std::vector<int>{0, 0, 16, 32, 48, 64, 80}));
    // The advice follows the fixed text on the one line of the status bar.
    EXPECT_EQ(record.statuses.back(), Message::key(kNoModule)
                                          .then_text(" \u2013 ")
                                          .then(kPressPr)
                                          .then_text(" \u2013 ")
                                          .then(kCheckCablePower));
    EXPECT_EQ(record.gauge_shown.back(), false);
    // The last port was opened exactly twice, so the scan made two passes before giving up.
    EXPECT_EQ(std::count(record.statuses.begin(), record.statuses.end(),
                         Message::key(kOpeningPort).then_text("/dev/ttyACM0")),
              2);
}

TEST(PortScan, DeafModuleGivesTheCableMessageAndTheScanMovesOn)
{
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "announced with CR LF" : "announced with CR");
        FakePorts ports;
        // The deaf module comes first, so the scan must pass its cable problem and still find the
        // module on the second port.
        ports.add("/dev/ttyUSB0", announcing_with(crlf, deaf()));
        ports.add("/dev/ttyUSB1", announcing_with(crlf));
        const auto found = ports.scan().run(ports.clock, ports.observer);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->device, "/dev/ttyUSB1");
        EXPECT_EQ(decode_identity(found->identity).model_code, 2);
        const auto keys = first_keys(ports.observer.snapshot().statuses);
        EXPECT_EQ(keys, (std::vector<int>{kStartScanning, kOpeningPort, kCableProblem, kOpeningPort, kModuleFound}));
    }
}

TEST(PortScan, EmptyListGivesUpAfterTheFirstPause)
{
    FakePorts ports;
    EXPECT_FALSE(ports.scan().run(ports.clock, ports.observer));
    const auto record = ports.observer.snapshot();
    EXPECT_EQ(first_keys(record.statuses), (std::vector<int>{kStartScanning, kNoModule}));
    // With no ports the advice is that none are present, not the button and cable lines.
    EXPECT_EQ(record.statuses.back(), Message::key(kNoModule).then_text(" \u2013 ").then(kNoPortsPresent));
    EXPECT_EQ(record.gauges, (std::vector<int>{0}));
    // The virtual clock moved exactly 4000 ms: the one pause before giving up.
    EXPECT_EQ(ports.clock.now_ms(), 4000u);
}

TEST(PortScan, WorkerOpensTheSessionOnThePortFound)
{
    FakePorts ports;
    ports.add("/dev/ttyUSB0", silent());
    // Default options, so only the second port has an announcing module.
    ports.add("/dev/ttyUSB1", {});
    Komunikacja worker(ports.clock, ports.observer, nullptr);
    worker.set_scan(std::make_unique<PortScan>(ports.scan()));
    install_status_readers(worker, ports.observer.status_sink());
    ports.observer.on_poll = [&](std::size_t polls) {
        // Stops the worker after the third answered poll, so the session opened and was polled
        // before it ended.
        if (polls == 3)
            worker.request_stop();
    };
    // A session that never opens must not keep the test waiting.
    ports.observer.on_waiting = [&](int rounds) {
        if (rounds > 100)
            worker.request_stop();
    };
    // Nor one that never ends.
    const test::Watchdog watchdog(std::chrono::seconds(10), [&] { worker.request_stop(); });
    worker.run();
    EXPECT_FALSE(watchdog.expired()) << "stopped by the watchdog";
    const auto record = ports.observer.snapshot();
    // The scan found the second port once and the worker opened and ended one session on it.
    EXPECT_EQ(record.found, (std::vector<std::string>{"/dev/ttyUSB1"}));
    EXPECT_EQ(record.opened.size(), 1u);
    EXPECT_EQ(record.sessions_ended, 1);
    EXPECT_EQ(record.polls.size(), 3u);
    ASSERT_TRUE(worker.port());
    // The port stays open after the worker's run ends.
    EXPECT_TRUE(worker.port()->is_open());
}

TEST(PortScan, WorkerEndsWhenTheScanFindsNothing)
{
    FakePorts ports;
    ports.add("/dev/ttyUSB0", silent());
    Komunikacja worker(ports.clock, ports.observer, nullptr);
    worker.set_scan(std::make_unique<PortScan>(ports.scan()));
    const test::Watchdog watchdog(std::chrono::seconds(10), [&] { worker.request_stop(); });
    worker.run();
    EXPECT_FALSE(watchdog.expired()) << "stopped by the watchdog";
    const auto record = ports.observer.snapshot();
    // A failed scan is reported once and the worker never starts waiting for a module nor keeps a
    // port.
    EXPECT_EQ(record.scan_failed, 1);
    EXPECT_EQ(record.waiting, 0);
    EXPECT_FALSE(worker.port());
}

}  // namespace
}  // namespace lumtar::worker_test
