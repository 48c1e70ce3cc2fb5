#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"

namespace lumtar::worker_test {

using test::first_keys;
using test::RecordingObserver;

// A worker on an open port whose far end is the simulated module, all in virtual time.
struct WorkerBench {
    explicit WorkerBench(sim::SimOptions options = {})
        : module(std::move(options)), port(test::loopback_port(module, clock, device)), worker(clock, observer, port)
    {
        port->open();
        install_status_readers(worker, observer.status_sink());
    }

    // Wait rounds until the module's announcement has been answered (at most a minute).
    std::optional<RawIdentity> connect()
    {
        for (int round = 0; round < 600; ++round)
            if (auto identity = worker.wait_round())
                return identity;
        return std::nullopt;
    }

    void open_session()
    {
        ASSERT_EQ(worker.connect(60'000), Komunikacja::Connect::Opened);
    }

    // Replaces the module's answer to "t": answered(n) says whether poll n (from 1) is answered.
    template <class F>
    void script_polls(F answered)
    {
        device->inspect([answered](sim::SimModule& m) {
            auto count = std::make_shared<std::uint32_t>(0);
            m.on_command('t', [&m, answered, count](std::uint64_t now) {
                ++*count;
                if (answered(*count))
                    m.acknowledge('T', sim::status_message(m.options(), *count), now);
            });
            return 0;
        });
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    RecordingObserver observer;
    Komunikacja worker;
};

}  // namespace lumtar::worker_test
