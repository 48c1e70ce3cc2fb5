#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/ModelTable.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ModuleIdentification.h"
#include "events/EventErase.h"
#include "events/EventOperations.h"
#include "events/EventRead.h"
#include "events/EventSink.h"
#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "sim/ConfigMemory.h"
#include "sim/DirectReplies.h"
#include "sim/EventOptions.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/DirectCommands.h"
#include "status/PictureFetch.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"
#include "support/Watchdog.h"
#include "transfer/ConfigRead.h"
#include "transfer/ConfigWrite.h"
#include "transfer/PlainConfigurationHost.h"
#include "transfer/TransferState.h"

// The worker on its own thread while another thread queues, clears and drops requests, then a
// stop with requests still queued: for every model, the worker ends in bounded time, starts
// nothing once the stop is requested, and every operation and session it began it also ended.
// Under ThreadSanitizer this is the race check of the queue, the flags and the stop.
namespace lumtar {
namespace {

using namespace std::chrono_literals;

// Real-time bounds of the waits; the module and the worker run in virtual time, so a healthy run
// stays far below them even under a sanitizer.
constexpr auto kWaitBound = 60s;
constexpr int kOperationsBeforeStop = 48;

// Every operation the worker began and ended, from its thread, and whether the stop had been
// requested when it began.
class OperationLog {
public:
    struct Entry {
        int code;
        bool begin;
        bool stopping;
    };

    void add(Entry entry)
    {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(entry);
            if (!entry.begin)
                ++ended_;
        }
        changed_.notify_all();
    }
    std::vector<Entry> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // Bounded: false when fewer than count operations had ended by the deadline.
    bool await_ended(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWaitBound, [&] { return ended_ >= count; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    int ended_ = 0;
};

// An operation that holds the worker until the test lets it go: the stop then comes while it
// runs and requests wait behind it.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, kWaitBound, [this] { return open_; });
    }
    bool await_entered(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [this] { return entered_; });
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

struct QuietEventSink final : EventSink {
    void events_read(const EventLog&) override {}
};

sim::SimOptions module_of(const ModelInfo& model)
{
    sim::SimOptions options;
    options.model = model.code;
    // The model 5 with every unit it can have, so that the idle round polls them all.
    if (model.extension_units) {
        options.power_supply_unit = true;
        options.extensions = {true, true, true};
    }
    return options;
}

// A worker with the real configuration, event and picture operations over the simulated module
// of one model, all in virtual time; the firmware update (which ends the session) and the
// held operation are the test's own. Each is wrapped so that the log sees its begin and end.
struct StressRig {
    explicit StressRig(const ModelInfo& model)
        : module(module_of(model)), memory(module.options()), direct(sim::DirectSetup{}),
          events(sim::attach_events(module, module.options(), sim::EventSetup{})),
          port(test::loopback_port(module, clock, device)), host(ConfigImage(), CodePage::standard()),
          read(host, CodePage::standard(), state), write(host, state), worker(clock, observer, port)
    {
        memory.attach(module);
        direct.attach(module);
        port->open();
        install_status_readers(worker, observer.status_sink());
        // The write sends the image of the module's own model.
        observer.on_opened = [this](const SessionInfo& info) {
            ConfigImage image = host.image();
            adopt_module(image, info);
            host.set_image(image);
        };
        track(op::kReadConfig, [this](OperationContext& c) { return read(c); });
        track(op::kWriteConfig, [this](OperationContext& c) { return write(c); });
        track(op::kReadEvents, [this](OperationContext& c) { return read_events(c, event_sink); });
        track(op::kClearEvents, [this](OperationContext& c) { return erase_events(c, event_sink); });
        track(op::kPicture, [this](OperationContext& c) { return fetch_picture(c, observer); });
        track(op::kFirmwareUpdate, [](OperationContext& c) { return follow_up(c); });
        track(op::kSetTime, [this](OperationContext& c) {
            gate.pass();
            return follow_up(c);
        });
    }

    void track(int code, OperationHandler handler)
    {
        worker.set_operation(code, [this, code, handler = std::move(handler)](OperationContext& context) {
            log.add({code, true, context.worker.stopping()});
            // Ended however it ends, a serial error included.
            struct End {
                OperationLog& log;
                int code;
                ~End() { log.add({code, false, false}); }
            } end{log, code};
            return handler(context);
        });
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::ConfigMemory memory;
    sim::DirectCommands direct;
    std::unique_ptr<sim::EventMemory> events;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    test::RecordingObserver observer;
    QuietEventSink event_sink;
    PlainConfigurationHost host;
    TransferState state;
    ConfigRead read;
    ConfigWrite write;
    OperationLog log;
    Gate gate;
    Komunikacja worker;
};

// What the window's buttons and the worker's own operations do to the queue, in random order.
void random_request(Komunikacja& worker, LinkObserver& observer, std::minstd_rand& random)
{
    using Request = void (*)(Komunikacja&, LinkObserver&, unsigned);
    static constexpr std::array<Request, 10> kRequests = {
        [](Komunikacja& w, LinkObserver&, unsigned) { w.enqueue(op::kReadConfig); },
        [](Komunikacja& w, LinkObserver&, unsigned) { w.enqueue(op::kWriteConfig); },
        [](Komunikacja& w, LinkObserver&, unsigned) { w.enqueue(op::kReadEvents); },
        [](Komunikacja& w, LinkObserver& o, unsigned) { queue_event_erase(w, o); },
        [](Komunikacja& w, LinkObserver&, unsigned n) { queue_picture(w, 1 + static_cast<int>(n % 4)); },
        [](Komunikacja& w, LinkObserver&, unsigned n) { w.enqueue(op::kReadEvents, {static_cast<std::uint8_t>(n), "x"}); },
        [](Komunikacja& w, LinkObserver&, unsigned) { w.drop_queued(op::kReadConfig); },
        [](Komunikacja& w, LinkObserver&, unsigned) { w.drop_queued(op::kPicture); },
        [](Komunikacja& w, LinkObserver&, unsigned) { w.clear_queue(); },
        // Rare: it ends the session, and the next one opens once the module announces again.
        [](Komunikacja& w, LinkObserver&, unsigned n) {
            if (n % 8 == 0)
                w.enqueue(op::kFirmwareUpdate);
        },
    };
    const unsigned n = static_cast<unsigned>(random());
    kRequests[n % kRequests.size()](worker, observer, n / kRequests.size());
}

// Requests from their own thread until told to end.
std::jthread request_loop(StressRig& rig, unsigned seed)
{
    return std::jthread([&rig, seed](std::stop_token stop) {
        std::minstd_rand random(seed);
        while (!stop.stop_requested()) {
            random_request(rig.worker, rig.observer, random);
            std::this_thread::sleep_for(50us);
        }
    });
}

// Holds the worker in the held operation. A request made while no session stands is dropped
// (sessions start idle), so it is made again until a session takes it.
bool hold_worker(StressRig& rig)
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!rig.worker.session_active()) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        rig.worker.clear_queue();
        rig.worker.enqueue(op::kSetTime);
        if (rig.gate.await_entered(2s))
            return true;
    }
    return false;
}

// A stop that hangs would hang the whole run: past the bound the run ends with a message.
void stop_bounded(Komunikacja& worker)
{
    const test::Watchdog watchdog(kWaitBound, [] {
        std::fputs("WorkerStress: the worker did not stop within the bound\n", stderr);
        std::abort();
    });
    worker.stop();
}

// Every begin is followed by the end of the same operation before the next begins.
void expect_paired(const std::vector<OperationLog::Entry>& entries)
{
    ASSERT_EQ(entries.size() % 2, 0u) << "an operation began and never ended";
    for (std::size_t i = 0; i < entries.size(); i += 2) {
        EXPECT_TRUE(entries[i].begin) << "entry " << i;
        EXPECT_FALSE(entries[i + 1].begin) << "entry " << i + 1;
        EXPECT_EQ(entries[i].code, entries[i + 1].code) << "entry " << i;
    }
}

int begun_while_stopping(const std::vector<OperationLog::Entry>& entries)
{
    return static_cast<int>(std::ranges::count_if(entries, [](const auto& e) { return e.begin && e.stopping; }));
}

// Sessions open and end by turns, and the last one has ended.
void expect_sessions_paired(const test::ObserverRecord& record)
{
    std::string last = "ended";
    for (const std::string& event : record.events) {
        if (event != "opened" && event != "ended")
            continue;
        EXPECT_NE(event, last) << "two sessions " << event << " in a row";
        last = event;
    }
    EXPECT_EQ(last, "ended");
    EXPECT_GE(record.opened.size(), 1u);
    EXPECT_EQ(static_cast<int>(record.opened.size()), record.sessions_ended);
}

// The stop comes while the held operation runs and a full queue waits behind it: it ends, and
// nothing queued runs.
TEST(WorkerStress, RequestsFromAnotherThreadThenStopWhileAnOperationRunsAndTheQueueIsFull)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(std::string(model.name));
        StressRig rig(model);
        rig.worker.start();
        {
            const std::jthread requests = request_loop(rig, 17u + static_cast<unsigned>(model.code));
            ASSERT_TRUE(rig.log.await_ended(kOperationsBeforeStop)) << "the worker ran too few operations";
        }
        ASSERT_TRUE(hold_worker(rig)) << "the held operation never began";
        rig.worker.clear_queue();
        std::size_t queued = 0;
        while (rig.worker.enqueue(op::kReadEvents))
            ++queued;
        EXPECT_EQ(queued, OperationQueue::kCapacity);
        rig.worker.request_stop();
        rig.gate.open();
        stop_bounded(rig.worker);

        EXPECT_TRUE(rig.worker.finished());
        EXPECT_FALSE(rig.worker.session_active());
        // The held operation's step takes the next entry as its successor; the stop keeps it from running.
        EXPECT_GE(rig.worker.queue().size(), queued - 1) << "requests queued before the stop were taken";
        const std::vector<OperationLog::Entry> entries = rig.log.entries();
        expect_paired(entries);
        EXPECT_EQ(begun_while_stopping(entries), 0);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().code, op::kSetTime) << "the held operation was not the last one";
        expect_sessions_paired(rig.observer.snapshot());
    }
}

// The stop lands wherever the worker happens to be while requests keep coming: at most the
// operation whose step had already begun starts after it.
TEST(WorkerStress, StopAmidRequestsFromAnotherThread)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(std::string(model.name));
        StressRig rig(model);
        rig.worker.start();
        const std::jthread requests = request_loop(rig, 91u + static_cast<unsigned>(model.code));
        ASSERT_TRUE(rig.log.await_ended(kOperationsBeforeStop)) << "the worker ran too few operations";
        stop_bounded(rig.worker);

        EXPECT_TRUE(rig.worker.finished());
        EXPECT_FALSE(rig.worker.session_active());
        const std::vector<OperationLog::Entry> entries = rig.log.entries();
        expect_paired(entries);
        EXPECT_LE(begun_while_stopping(entries), 1);
        expect_sessions_paired(rig.observer.snapshot());
    }
}

}  // namespace
}  // namespace lumtar
