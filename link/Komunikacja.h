#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "link/CommPort.h"
#include "link/IdleRoundHook.h"
#include "link/OperationQueue.h"
#include "link/OperationTable.h"
#include "link/PortScan.h"
#include "link/Primitives.h"
#include "link/Session.h"
#include "link/WorkerClock.h"
#include "base/SessionInfo.h"

namespace lumtar {

class LinkObserver;

// The text of a failure nothing else handles, for the user: the worker and the commands never
// end without saying why.
Message unexpected_failure(std::exception_ptr failure);

// The communication worker: owns the conversation with the module while a port is open. It
// waits for a module to announce itself, opens the session, polls the module while idle and
// runs the queued operations one at a time. start() runs it on its own thread; tests call the
// same steps (wait_round, begin_session, step, finish_session) on their own thread.
//
// Thread use: enqueue(), queue(), session_active(), data-call mode, port() and the stop
// request may be used from any thread; the steps only from the thread that runs them.
class Komunikacja final : public WorkerView {
public:
    static constexpr int kSilenceLimit = 5;
    static constexpr int kGsmStatusEvery = 20;

    // port: open already, or null when a scan is set before start.
    Komunikacja(Clock& clock, LinkObserver& observer, std::shared_ptr<TCommPort> port);
    ~Komunikacja();
    Komunikacja(const Komunikacja&) = delete;
    Komunikacja& operator=(const Komunikacja&) = delete;

    // Scan for the module first; the port found becomes the worker's port.
    void set_scan(std::unique_ptr<PortScan> scan);
    // Plugs an operation in (codes 1..24; the idle round, code 0, is the worker's own). Set
    // the operations before start().
    void set_operation(int code, OperationHandler handler);
    // The live-status readers of the idle round. Without them the round throws away what the
    // module sent after its answer, so that the next poll starts clean.
    void set_idle_hook(std::shared_ptr<IdleRoundHook> hook);
    // Runs at the end of a session that stood on a data call, before the observer hears of it:
    // the call has to be let go of (the modem escaped) whatever ended the session.
    void set_call_end(std::function<void(Primitives& io, LinkObserver& observer)> call_end);

    void start();
    // Asks the worker to stop: a wait ends within a few milliseconds, a running operation is
    // let finish first (its own time-outs bound it), so the module is never left mid-transfer.
    void request_stop();
    // An operation is running; a stop now waits for its end.
    bool operation_running() const { return in_operation_.load(); }
    // Request and wait until the thread has ended.
    void stop();
    bool stop_requested() const { return stop_.load(); }
    bool stopping() const override { return stop_requested(); }
    // The thread has ended by itself (a scan that found nothing) or after a stop.
    bool finished() const { return finished_.load(); }

    bool enqueue(int code, OperationArgument argument = {}) override;
    void clear_queue() override { queue_.clear(); }
    void drop_queued(int code) override;
    OperationQueue& queue() { return queue_; }
    bool session_active() const { return session_active_.load(); }
    bool data_call_mode() const override { return data_call_.load(); }
    void set_data_call_mode(bool on) override { data_call_.store(on); }
    std::shared_ptr<TCommPort> port() const;

    // The whole life of the thread: scan (when asked), then wait and session rounds until a
    // stop is requested. Nothing escapes it.
    void run();
    // One round of waiting for a module: drops a queued code (a firmware update runs), shows
    // the waiting state, waits 100 ms and looks for the module's announcement.
    std::optional<RawIdentity> wait_round();
    // A whole session on an accepted identity; a serial error ends it with a message (true).
    bool run_session(const RawIdentity& identity);
    void begin_session(const RawIdentity& identity);
    // Runs the current operation, then takes the next queued code.
    void step();
    bool session_continues() const;
    void finish_session();

    enum class Connect { Opened, CableProblem, NoModule };
    // For a command that drives the worker on its own thread instead of start(): wait rounds
    // until a module's session has opened or the deadline has passed (0: none). At the
    // deadline, CableProblem when the last module heard did not hear our reply (the observer
    // has been told).
    Connect connect(std::uint32_t wait_ms);
    // Then the steps until the worker idles again with nothing queued; false when the session
    // ended on the way or the steps ran out (an idle session would poll for ever).
    bool run_until_idle(int most_steps);

    // Counts an idle poll: answered resets the silence counter, unanswered adds one.
    void record_poll(bool answered);
    int silence() const { return silence_; }
    int current_operation() const { return current_; }
    const SessionInfo& session() const { return session_; }
    // Worker thread: a data call reached a remote module, whose model and units the following
    // operations serve instead of the local module's.
    void adopt_remote_session(SessionInfo info) { session_ = std::move(info); }
    // Worker thread: the running operation ends the session (the call has been hung up).
    void end_session_now() { silence_ = kSilenceLimit; }
    // The live-status readers of the idle round, null without them (the remote poll uses them).
    IdleRoundHook* idle_hook() const { return idle_hook_.get(); }

private:
    Primitives make_io();
    OperationContext context(Primitives& io);
    // Makes the next queued entry, when there is one, the current operation.
    bool take_queued();
    void idle_round(Primitives& io);
    void report_error(const Message& text);
    Handshake wait_for_announcement(RawIdentity& identity);
    void run_firmware_update();
    // Runs an operation to its end, stop request or not.
    FollowUp run_operation(int code, OperationContext& context);

    std::atomic<bool> stop_{false};
    std::atomic<bool> in_operation_{false};
    WorkerClock clock_;
    LinkObserver& observer_;
    mutable std::mutex port_mutex_;
    std::shared_ptr<TCommPort> port_;
    std::unique_ptr<PortScan> scan_;
    OperationTable operations_;
    std::shared_ptr<IdleRoundHook> idle_hook_;
    std::function<void(Primitives& io, LinkObserver& observer)> call_end_;
    OperationQueue queue_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> session_active_{false};
    std::atomic<bool> data_call_{false};

    // Worker-thread state.
    SessionInfo session_;
    int current_ = op::kIdle;
    OperationArgument current_argument_;
    int silence_ = 0;
    int idle_rounds_ = 0;
    bool cable_problem_shown_ = false;
    std::jthread thread_;
};

}  // namespace lumtar
