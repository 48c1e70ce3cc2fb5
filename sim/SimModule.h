#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/LineFaults.h"
#include "sim/ModuleReplies.h"
#include "sim/SimOptions.h"

namespace lumtar::sim {

// A Vexa module seen from its own end of the serial line: bytes from the program go in with
// the time they arrive, and bytes come out each with the time at which it has crossed the
// line. The same engine runs in virtual time (LoopbackDevice) and in real time (PtyRunner).
//
// Commands are dispatched through a table by command byte; on_command() adds to it and
// expect() lets a handler collect the argument bytes that follow its command.
class SimModule {
public:
    enum class State {
        Announcing,  // sends "AT+PCPROG" every announce period until the reply comes
        Session,     // answers commands
        Paused,      // the session ended; announces again after the restart pause
        Mute,        // the silence fault: hears and says nothing any more
        Gone,        // the disconnect fault: the line is down
    };

    using Handler = std::function<void(std::uint64_t now_ms)>;
    using ArgumentHandler = std::function<void(const Bytes& arguments, std::uint64_t now_ms)>;
    // Sees every session byte first; true when it took the byte (a modem in command mode).
    using Tap = std::function<bool(std::uint8_t byte, std::uint64_t now_ms)>;

    // Line timing: a reply starts this long after its command; each byte takes this long
    // (unless the options set a wire rate).
    static constexpr std::uint64_t kTurnaroundMs = 2;
    static constexpr std::uint64_t kByteMs = 1;
    static constexpr std::uint64_t kOpeningDelayMs = 20;
    // Like a UART's receive buffer: what does not fit is lost.
    static constexpr std::size_t kOutputCapacity = 4096;
    // Bytes due later than this are still on their way: they wait outside the receive buffer,
    // so that a long reply is lost only when the program stops reading it.
    static constexpr std::uint64_t kHorizonMs = 500;

    explicit SimModule(SimOptions options, std::uint64_t now_ms = 0);

    // From the program, written at written_ms (at a wire rate it arrives a byte's time later).
    void receive(std::uint8_t byte, std::uint64_t written_ms);
    // Lets time pass: announcements, the restart pause, the session idle time-out.
    void advance(std::uint64_t now_ms);

    // Towards the program. Call advance() first so that timed output exists.
    std::size_t available(std::uint64_t now_ms) const;
    std::optional<std::uint8_t> take(std::uint64_t now_ms);
    void drop_available(std::uint64_t now_ms);
    // The earliest time at which something may come out (an output byte or an announcement).
    std::optional<std::uint64_t> next_event_ms() const;

    State state() const { return state_; }
    bool disconnected() const { return state_ == State::Gone; }
    const SimOptions& options() const { return options_; }
    std::uint32_t answered_polls() const { return polls_; }
    // How many announcements have been queued so far.
    std::uint32_t announcements() const { return announcements_; }
    // Every byte the program sent, in order.
    const Bytes& received() const { return received_; }

    // Extension points for further commands.
    void on_command(std::uint8_t command, Handler handler);
    void expect(std::size_t count, ArgumentHandler handler);
    // An acknowledgement byte and its payload (with stray bytes before it under the garbage fault).
    void acknowledge(std::uint8_t ack, const Bytes& payload, std::uint64_t now_ms);
    // Bytes sent as they are, after whatever is already queued.
    void send(const Bytes& bytes, std::uint64_t now_ms);
    // The module is busy with a job of its own (an SMS on its way) until then: the session
    // does not time out meanwhile.
    void busy_until(std::uint64_t ms) { busy_until_ms_ = std::max(busy_until_ms_, ms); }
    // Bytes that all arrive at the given time, regardless of the queue (line tests).
    void inject(std::string_view bytes, std::uint64_t at_ms);
    // The module plays a modem: session bytes go to the tap before the command table.
    void set_tap(Tap tap) { tap_ = std::move(tap); }
    // Over a data call a command takes its second byte ("t" "i", "r" "e", "w" "r", "v" "e",
    // "s" "k"); a first byte with any other second one is dropped.
    void set_data_call(bool on);
    bool data_call() const { return data_call_; }

private:
    struct Output {
        std::uint64_t at_ms;
        std::uint8_t byte;
    };
    struct PendingArguments {
        std::size_t count;
        Bytes bytes;
        ArgumentHandler handler;
    };

    void register_session_commands();
    void hear_announcement_reply(std::uint8_t byte, std::uint64_t now_ms);
    void dispatch(std::uint8_t byte, std::uint64_t now_ms);
    // True when a data-call command took the byte (or is still waiting for its second one).
    bool take_second_byte(std::uint8_t byte, std::uint64_t now_ms);
    void run_command(std::uint8_t command, const Handler& handler, std::uint64_t now_ms);
    void answer_poll(std::uint64_t now_ms);
    void end_session(std::uint64_t now_ms);
    void announce_due(std::uint64_t now_ms);
    // When a byte from the program has crossed the line.
    std::uint64_t arrival_ms(std::uint64_t now_ms);
    std::uint64_t byte_ns() const;
    void schedule(std::uint8_t byte, std::uint64_t at_ms, std::uint64_t now_ms);
    void release_due(std::uint64_t now_ms);
    void queue(std::uint8_t byte, std::uint64_t at_ms);
    // The line-drop fault: once everything sent before it has gone out.
    void drop_line_when_sent(std::uint64_t now_ms);

    SimOptions options_;
    State state_ = State::Announcing;
    std::map<std::uint8_t, Handler> commands_;
    std::optional<PendingArguments> pending_;
    std::deque<Output> output_;
    std::deque<Output> later_;         // beyond the horizon, in time order
    std::uint64_t line_free_ns_ = 0;   // when the last queued byte has crossed the line
    std::uint64_t input_free_ns_ = 0;  // the same for the program's bytes, at a wire rate
    std::uint64_t next_announce_ms_ = 0;
    std::uint64_t last_input_ms_ = 0;
    std::uint64_t busy_until_ms_ = 0;
    std::uint32_t polls_ = 0;
    std::uint32_t announcements_ = 0;
    std::uint32_t garbage_counter_ = 0;
    FaultyLine line_;
    std::optional<std::uint64_t> drop_at_ms_;
    Bytes reply_window_;
    Tap tap_;
    bool data_call_ = false;
    std::optional<std::uint8_t> first_byte_;  // of a data-call command, waiting for its second
    Bytes received_;
};

}  // namespace lumtar::sim
