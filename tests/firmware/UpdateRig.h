#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "firmware/FirmwareStore.h"
#include "firmware/FirmwareUpdate.h"
#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "sim/BootLoopback.h"
#include "sim/Bootloader.h"
#include "support/RecordingObserver.h"

namespace lumtar::firmware_test {

// What the update told its sink: each log line with the time it came, and how it ended.
struct RecordingFirmwareSink final : FirmwareSink {
    explicit RecordingFirmwareSink(const Clock& clock) : clock(clock) {}

    const Clock& clock;
    std::vector<Message> lines;
    std::vector<std::uint64_t> times;
    std::vector<bool> running;
    std::optional<UpdateOutcome> outcome;

    void firmware_log(const Message& line) override
    {
        lines.push_back(line);
        times.push_back(clock.now_ms());
    }
    void update_running(bool on) override { running.push_back(on); }
    void update_ended(UpdateOutcome ended) override { outcome = ended; }

    // Catalogue keys as numbers, fixed texts as themselves.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Message& line : lines)
            out.push_back(line.first_key() >= 0 ? std::to_string(line.first_key()) : line.parts().at(0).literal);
        return out;
    }
};

// A worker whose module port leads to a simulated bootloader, in virtual time; the packet
// dialect's channel opens on the same line unless a test gives it another device.
struct UpdateRig {
    UpdateRig(sim::BootOptions options, FirmwareFile file, BootDeviceFactory channel = {})
        : bootloader(options, 0),
          port(std::make_shared<TCommPort>(std::make_unique<sim::BootLoopback>(bootloader, clock))),
          worker(clock, observer, port)
    {
        port->set_port_name("/dev/ttyS0");
        port->open();
        store.replace(std::move(file));
        if (!channel)
            channel = [this] { return std::make_unique<sim::BootLoopback>(bootloader, clock); };
        install_firmware_operations(worker, store, sink, std::move(channel));
    }

    // The confirmed command, then the worker's next round, which runs the update.
    UpdateOutcome run()
    {
        queue_firmware_update(worker);
        worker.wait_round();
        return sink.outcome.value_or(UpdateOutcome::NoFirmware);
    }

    VirtualClock clock;
    sim::Bootloader bootloader;
    std::shared_ptr<TCommPort> port;
    test::RecordingObserver observer;
    RecordingFirmwareSink sink{clock};
    FirmwareStore store;
    Komunikacja worker;
};

}  // namespace lumtar::firmware_test
