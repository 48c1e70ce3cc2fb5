#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/EventLog.h"
#include "events/EventOperations.h"
#include "events/EventSink.h"
#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "sim/EventMemory.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"

namespace lumtar::events_test {

using test::first_keys;
using test::ObserverRecord;
using test::RecordingObserver;

// What the event operations told their sink, in order: "emptied:1000:0", "watchdog:1",
// "link:0", "read:12", "ended"; the logs themselves and the outcomes apart.
struct RecordingEventSink final : EventSink {
    std::vector<std::string> calls;
    std::vector<EventLog> logs;
    std::optional<EventReadOutcome> read_outcome;
    std::optional<EventEraseOutcome> erase_outcome;

    void events_read(const EventLog& log) override
    {
        logs.push_back(log);
        calls.push_back("read:" + std::to_string(log.count()));
    }
    void rows_emptied(int last_row, bool with_numbers) override
    {
        calls.push_back("emptied:" + std::to_string(last_row) + ":" + (with_numbers ? "1" : "0"));
    }
    void read_watchdog(bool running) override { calls.push_back(running ? "watchdog:1" : "watchdog:0"); }
    void link_timer(bool running) override { calls.push_back(running ? "link:1" : "link:0"); }
    void read_ended(EventReadOutcome outcome) override
    {
        read_outcome = outcome;
        calls.push_back("ended");
    }
    void erase_ended(EventEraseOutcome outcome) override
    {
        erase_outcome = outcome;
        calls.push_back("ended");
    }
};

inline sim::SimOptions model(int code, std::string version = "3.71")
{
    sim::SimOptions options;
    options.model = code;
    options.version = std::move(version);
    return options;
}

// A worker with the event operations on a port whose far end is a simulated module with its
// event memory, all in virtual time.
struct EventRig {
    EventRig(sim::SimOptions options, sim::Bytes records, sim::EventFaults faults = {})
        : module(options), memory(options, std::move(records), faults),
          port(test::loopback_port(module, clock, device)), worker(clock, observer, port)
    {
        memory.attach(module);
        port->open();
        install_status_readers(worker, observer.status_sink());
        install_event_operations(worker, sink);
    }

    // Opens the session and forgets what the opening told the observer.
    void open_session()
    {
        ASSERT_EQ(worker.connect(60'000), Komunikacja::Connect::Opened);
        static_cast<ObserverRecord&>(observer) = ObserverRecord{};
        sent_before = module.received().size();
    }

    void run(int code)
    {
        worker.enqueue(code);
        EXPECT_TRUE(worker.run_until_idle(100)) << "the worker did not come back to idling";
    }

    // The command bytes the program sent since the session opened, polls left out.
    std::string commands() const
    {
        std::string out;
        const sim::Bytes& received = module.received();
        for (std::size_t i = sent_before; i < received.size(); ++i)
            if (received[i] != 't')
                out += static_cast<char>(received[i]);
        return out;
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::EventMemory memory;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    RecordingObserver observer;
    RecordingEventSink sink;
    Komunikacja worker;
    std::size_t sent_before = 0;
};

}  // namespace lumtar::events_test
