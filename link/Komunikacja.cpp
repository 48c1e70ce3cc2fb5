#include "link/Komunikacja.h"

#include <exception>

#include "link/LinkObserver.h"
#include "link/PortDoctor.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kWaitRoundMs = 100;
constexpr std::uint32_t kPollTimeoutMs = 300;
constexpr std::uint32_t kAfterPollMs = 200;

}  // namespace

Message unexpected_failure(std::exception_ptr failure)
{
    Message text = Message::key(ids::kUnexpectedFailure);
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ECommError& error) {
        text.then_text(error.describe());
    } catch (const std::exception& error) {
        text.then_text(error.what());
    } catch (...) {
        // Nothing more to say about it than that it happened.
    }
    return text;
}

Komunikacja::Komunikacja(Clock& clock, LinkObserver& observer, std::shared_ptr<TCommPort> port)
    : clock_(clock, stop_, in_operation_), observer_(observer), port_(std::move(port))
{
}

Komunikacja::~Komunikacja()
{
    stop();
}

void Komunikacja::set_scan(std::unique_ptr<PortScan> scan)
{
    scan_ = std::move(scan);
}

void Komunikacja::set_operation(int code, OperationHandler handler)
{
    operations_.set(code, std::move(handler));
}

void Komunikacja::set_idle_hook(std::shared_ptr<IdleRoundHook> hook)
{
    idle_hook_ = std::move(hook);
}

void Komunikacja::set_call_end(std::function<void(Primitives& io, LinkObserver& observer)> call_end)
{
    call_end_ = std::move(call_end);
}

void Komunikacja::start()
{
    if (thread_.joinable())
        return;
    thread_ = std::jthread([this] {
        run();
        finished_.store(true);
    });
}

void Komunikacja::request_stop()
{
    stop_.store(true);
}

void Komunikacja::stop()
{
    request_stop();
    if (thread_.joinable())
        thread_.join();
}

bool Komunikacja::enqueue(int code, OperationArgument argument)
{
    if (code < 0 || code >= op::kCount)
        return false;
    return queue_.enqueue(static_cast<std::uint8_t>(code), std::move(argument));
}

bool Komunikacja::take_queued()
{
    std::optional<QueuedOperation> next = queue_.dequeue();
    if (!next)
        return false;
    current_ = next->code;
    current_argument_ = std::move(next->argument);
    return true;
}

void Komunikacja::drop_queued(int code)
{
    if (code >= 0 && code < op::kCount)
        queue_.remove(static_cast<std::uint8_t>(code));
}

std::shared_ptr<TCommPort> Komunikacja::port() const
{
    std::lock_guard lock(port_mutex_);
    return port_;
}

Primitives Komunikacja::make_io()
{
    return Primitives(*port_, clock_);
}

OperationContext Komunikacja::context(Primitives& io)
{
    return OperationContext{io, observer_, session_, *this, current_argument_};
}

void Komunikacja::report_error(const Message& text)
{
    observer_.message_box(BoxKind::Error, Message::key(ids::kErrorTitle), text);
}

void Komunikacja::run()
{
    try {
        if (scan_) {
            std::optional<ScanResult> found = scan_->run(clock_, observer_);
            if (!found) {
                observer_.scan_failed();
                return;
            }
            {
                std::lock_guard lock(port_mutex_);
                port_ = std::move(found->port);
            }
            observer_.scan_found(found->device);
            run_session(found->identity);
        }
        if (!port_)
            return;
        // A port that fails keeps failing on every round: say it once, until it works again.
        bool port_error_shown = false;
        while (!stop_requested()) {
            try {
                std::optional<RawIdentity> identity = wait_round();
                port_error_shown = identity && run_session(*identity);
            } catch (const ECommError& error) {
                if (!port_error_shown)
                    report_error(serial_error_report(error));
                port_error_shown = true;
            }
        }
    } catch (const StopRequested&) {
        // The close command asked us to go; the port is left to it.
    } catch (...) {
        report_error(unexpected_failure(std::current_exception()));
    }
}

std::optional<RawIdentity> Komunikacja::wait_round()
{
    RawIdentity identity{};
    if (wait_for_announcement(identity) == Handshake::Accepted)
        return identity;
    return std::nullopt;
}

Handshake Komunikacja::wait_for_announcement(RawIdentity& identity)
{
    // A code queued while no module is connected is dropped: sessions start idle. Only the
    // firmware update runs here, also when it is what ended the session.
    if (current_ != op::kFirmwareUpdate)
        take_queued();
    if (current_ == op::kFirmwareUpdate)
        run_firmware_update();

    observer_.gauge_visible(false);
    observer_.waiting_for_module();
    observer_.status(0, Message::key(ids::kWaitingForModule));
    Primitives io = make_io();
    io.pumped_wait(kWaitRoundMs);

    const Handshake outcome = try_handshake(io, identity);
    // A module that keeps missing our reply would otherwise stack a box every round: say it
    // once, until a session opens.
    if (outcome == Handshake::NotHeard) {
        if (!cable_problem_shown_)
            report_error(Message::key(ids::kCableProblem));
        cable_problem_shown_ = true;
        silence_ = kSilenceLimit;
    }
    return outcome;
}

void Komunikacja::run_firmware_update()
{
    current_ = op::kIdle;
    Primitives io = make_io();
    OperationContext ctx = context(io);
    run_operation(op::kFirmwareUpdate, ctx);
}

bool Komunikacja::run_session(const RawIdentity& identity)
{
    bool serial_error = false;
    try {
        begin_session(identity);
        while (session_continues())
            step();
    } catch (const ECommError& error) {
        report_error(serial_error_report(error));
        serial_error = true;
    } catch (const StopRequested&) {
        // Ends the session below, then the run loop sees the stop.
    } catch (...) {
        report_error(unexpected_failure(std::current_exception()));
    }
    finish_session();
    return serial_error;
}

void Komunikacja::begin_session(const RawIdentity& identity)
{
    silence_ = 0;
    cable_problem_shown_ = false;
    current_ = op::kIdle;
    // Active from the start of the opening, as the window's link timer runs from the middle of
    // it on: a flag set only after the phone firmware exchange would read as a lost session.
    session_active_.store(true);
    Primitives io = make_io();
    session_ = open_session(io, identity, observer_);
}

void Komunikacja::step()
{
    Primitives io = make_io();
    if (current_ == op::kIdle) {
        idle_round(io);
    } else {
        OperationContext ctx = context(io);
        const FollowUp next = run_operation(current_, ctx);
        current_ = next.operation;
        current_argument_ = {};
        if (next.queued)
            enqueue(next.operation);
    }
    take_queued();
}

FollowUp Komunikacja::run_operation(int code, OperationContext& context)
{
    // Cleared however the operation ends, a serial error included.
    struct Running {
        std::atomic<bool>& flag;
        explicit Running(std::atomic<bool>& f) : flag(f) { flag.store(true); }
        ~Running() { flag.store(false); }
    } running(in_operation_);
    return operations_.run(code, context);
}

bool Komunikacja::session_continues() const
{
    return silence_ < kSilenceLimit && !stop_requested() && current_ != op::kFirmwareUpdate;
}

void Komunikacja::finish_session()
{
    session_active_.store(false);
    const bool over_call = data_call_.exchange(false);
    // The session's end is shown even while stopping: its short pause runs on the plain clock.
    try {
        Primitives io(*port_, clock_.base());
        if (over_call && call_end_)
            call_end_(io, observer_);
        end_session(io, observer_);
    } catch (...) {
        report_error(unexpected_failure(std::current_exception()));
    }
}

Komunikacja::Connect Komunikacja::connect(std::uint32_t wait_ms)
{
    const std::uint64_t deadline = clock_.now_ms() + wait_ms;
    Handshake last = Handshake::NoAnnouncement;
    while (wait_ms == 0 || clock_.now_ms() < deadline) {
        RawIdentity identity{};
        last = wait_for_announcement(identity);
        if (last == Handshake::Accepted) {
            begin_session(identity);
            return Connect::Opened;
        }
    }
    return last == Handshake::NotHeard ? Connect::CableProblem : Connect::NoModule;
}

bool Komunikacja::run_until_idle(int most_steps)
{
    for (int i = 0; i < most_steps && session_continues(); ++i) {
        step();
        // Over a data call the remote poll is the idle state.
        if ((current_ == op::kIdle || current_ == op::kRemoteIdle) && queue_.empty())
            return true;
    }
    return false;
}

void Komunikacja::record_poll(bool answered)
{
    silence_ = answered ? 0 : silence_ + 1;
}

void Komunikacja::idle_round(Primitives& io)
{
    io.send('t');
    if (!io.await_byte('T', kPollTimeoutMs)) {
        record_poll(false);
        return;
    }
    record_poll(true);
    if (idle_hook_)
        idle_hook_->poll_answered(io, session_);
    io.pumped_wait(kAfterPollMs);
    if (!idle_hook_)
        io.port().discard(io.port().bytes_waiting());
    if (model_info(session_.identity.model_code).phone_queries && ++idle_rounds_ % kGsmStatusEvery == 0) {
        idle_rounds_ = 1;
        current_ = op::kGsmStatus;
    }
    if (idle_hook_)
        idle_hook_->poll_units(io, session_);
}

}  // namespace lumtar
