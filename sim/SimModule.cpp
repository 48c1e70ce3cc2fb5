/*
 * Simulates the module's side of the line as a state machine: Announcing, Session, Paused, Mute
 * and Gone. advance must be called as time passes: it applies drops, idle timeouts and pauses,
 * queues announcements and releases held bytes. receive feeds the program's bytes, timed by the
 * wire baud rate when set. Session bytes go in turn to the tap, to data-call pairs, to pending
 * arguments, then to the command table. Replies go through send, which passes each byte through
 * the FaultyLine and spaces bytes by byte time. Bytes go into the time-ordered output_ queue, and
 * bytes too far ahead wait in later_. A runner drains output_ with take and calls advance again at
 * next_event_ms.
 */
#include "sim/SimModule.h"

#include <algorithm>
#include <array>

namespace lumtar::sim {

namespace {

constexpr std::string_view kAnnouncement = "AT+PCPROG\r";
constexpr std::string_view kAnnouncementCrLf = "AT+PCPROG\r\n";
// The session opens only when these exact bytes are heard.
constexpr std::string_view kAnnouncementReply = "AT+PCPROG\r\nOK\r\n";
// Stray bytes of the garbage fault: none of them is an acknowledgement.
constexpr std::array<std::uint8_t, 5> kGarbage = {0x00, 0x1B, 0x7F, 0xAA, 0xFF};
constexpr std::uint64_t kNsPerMs = 1'000'000;
// At 9600 baud a byte takes 10 * 1e9 / 9600 = 1,041,666 ns.
constexpr std::uint64_t kBitsPerByte = 10;  // start, 8 data bits, stop

// Rounds up: 1 ns gives 1 ms, and 1,000,000 ns stays 1 ms.
std::uint64_t ceil_ms(std::uint64_t ns)
{
    return (ns + kNsPerMs - 1) / kNsPerMs;
}

Bytes bytes_of(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

}  // namespace

// The first announcement is due at once, and the idle clock starts at construction.
SimModule::SimModule(SimOptions options, std::uint64_t now_ms)
    : options_(std::move(options)), next_announce_ms_(now_ms), last_input_ms_(now_ms), line_(options_.line)
{
    register_session_commands();
}

void SimModule::register_session_commands()
{
    on_command('t', [this](std::uint64_t now) { answer_poll(now); });
    on_command('p', [this](std::uint64_t now) { acknowledge('P', gsm_status(options_, polls_), now); });
    on_command('h', [this](std::uint64_t now) {
        // Without a power supply unit 'h' gets no acknowledgement at all.
        if (options_.power_supply_unit)
            acknowledge('H', power_supply_status(options_, polls_), now);
    });
    on_command('%', [this](std::uint64_t now) { acknowledge('%', camera_status(options_, polls_), now); });
    on_command('?', [this](std::uint64_t now) { acknowledge('?', keypad_status(options_, polls_), now); });
    on_command('#', [this](std::uint64_t now) { acknowledge('#', phone_firmware(options_), now); });
    on_command('e', [this](std::uint64_t now) { end_session(now); });
}

// Registering a byte again replaces its handler.
void SimModule::on_command(std::uint8_t command, Handler handler)
{
    commands_[command] = std::move(handler);
}

// Replaces any expectation already pending; the next count session bytes go to handler together.
void SimModule::expect(std::size_t count, ArgumentHandler handler)
{
    pending_ = PendingArguments{count, {}, std::move(handler)};
}

std::uint64_t SimModule::byte_ns() const
{
    // Falls back to kByteMs when no baud rate is set or it is 0.
    if (options_.wire_baud && *options_.wire_baud > 0)
        return kBitsPerByte * 1'000'000'000 / *options_.wire_baud;
    return kByteMs * kNsPerMs;
}

// Each byte starts when the previous one ends. Example: three bytes written at 10 ms at 9600 baud
// end at 11.04, 12.08 and 13.12 ms, so they arrive at 12, 13 and 14 ms.
std::uint64_t SimModule::arrival_ms(std::uint64_t now_ms)
{
    if (!options_.wire_baud)
        return now_ms;
    input_free_ns_ = std::max(now_ms * kNsPerMs, input_free_ns_) + byte_ns();
    return ceil_ms(input_free_ns_);
}

void SimModule::receive(std::uint8_t byte, std::uint64_t written_ms)
{
    const std::uint64_t now_ms = arrival_ms(written_ms);
    // Timeouts and announcements up to the arrival time apply before the byte is judged.
    advance(now_ms);
    received_.push_back(byte);
    switch (state_) {
    case State::Announcing:
        hear_announcement_reply(byte, now_ms);
        break;
    case State::Session:
        // A byte the faulty line does not hear neither resets the idle clock nor is dispatched.
        if (!line_.hears())
            break;
        last_input_ms_ = now_ms;
        dispatch(byte, now_ms);
        break;
    case State::Paused:
    case State::Mute:
    case State::Gone:
        break;
    }
}

void SimModule::hear_announcement_reply(std::uint8_t byte, std::uint64_t now_ms)
{
    if (options_.deaf)
        return;
    // Keeps the last 15 bytes, so noise before the reply does not prevent a match.
    reply_window_.push_back(byte);
    if (reply_window_.size() > kAnnouncementReply.size())
        reply_window_.erase(reply_window_.begin());
    if (!std::equal(reply_window_.begin(), reply_window_.end(), kAnnouncementReply.begin(),
                    kAnnouncementReply.end()))
        return;
    reply_window_.clear();
    state_ = State::Session;
    last_input_ms_ = now_ms;
    if (line_.names_opening())
        line_.start();
    send(opening_bytes(options_), now_ms + kOpeningDelayMs);
}

void SimModule::set_data_call(bool on)
{
    data_call_ = on;
    // Clears a half-received pair so that it cannot carry across modes.
    first_byte_.reset();
}

// Returns true when the byte belongs to a pair. A listed first byte is held; the next byte
// completes the pair. For example 't' then 'i' runs 't', while 't' then 'x' swallows both. Bytes
// that cannot start a pair return false.
bool SimModule::take_second_byte(std::uint8_t byte, std::uint64_t now_ms)
{
    static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 5> kDataCallCommands = {{
        {'t', 'i'}, {'r', 'e'}, {'w', 'r'}, {'v', 'e'}, {'s', 'k'},
    }};
    if (first_byte_) {
        const std::uint8_t first = *first_byte_;
        first_byte_.reset();
        const bool paired = std::ranges::find(kDataCallCommands, std::pair{first, byte}) != kDataCallCommands.end();
        const auto command = commands_.find(first);
        if (paired && command != commands_.end())
            run_command(first, command->second, now_ms);
        return true;
    }
    if (std::ranges::find(kDataCallCommands, byte, &std::pair<std::uint8_t, std::uint8_t>::first) ==
        kDataCallCommands.end())
        return false;
    first_byte_ = byte;
    return true;
}

void SimModule::dispatch(std::uint8_t byte, std::uint64_t now_ms)
{
    // Bytes no stage claims are ignored.
    if (tap_ && tap_(byte, now_ms))
        return;
    // Pairing is skipped while arguments are pending.
    if (!pending_ && data_call_ && take_second_byte(byte, now_ms))
        return;
    if (pending_) {
        pending_->bytes.push_back(byte);
        if (pending_->bytes.size() == pending_->count) {
            // Moved out and reset before the handler runs, so the handler may call expect again.
            PendingArguments done = std::move(*pending_);
            pending_.reset();
            done.handler(done.bytes, now_ms);
        }
        return;
    }
    const auto command = commands_.find(byte);
    if (command != commands_.end())
        run_command(byte, command->second, now_ms);
}

void SimModule::run_command(std::uint8_t command, const Handler& handler, std::uint64_t now_ms)
{
    // The line counts the command before its handler runs, so a fault named for this command is
    // active when the reply is sent.
    line_.next_command();
    if (line_.names(command))
        line_.start();
    handler(now_ms);
}

void SimModule::answer_poll(std::uint64_t now_ms)
{
    // polls_ counts only answered polls: with disconnect_after 3, polls 0..2 are answered and the
    // fourth drops the line and discards all queued output.
    if (options_.disconnect_after && polls_ >= *options_.disconnect_after) {
        state_ = State::Gone;
        output_.clear();
        later_.clear();
        return;
    }
    if (options_.silent_after && polls_ >= *options_.silent_after) {
        state_ = State::Mute;
        return;
    }
    acknowledge('T', status_message(options_, polls_), now_ms);
    ++polls_;
}

void SimModule::end_session(std::uint64_t now_ms)
{
    state_ = State::Paused;
    // Arguments still pending are dropped; announcements resume after the restart pause.
    pending_.reset();
    next_announce_ms_ = now_ms + options_.restart_pause_ms;
}

void SimModule::advance(std::uint64_t now_ms)
{
    // Bytes due by now are still to be written out first.
    if (drop_at_ms_ && now_ms >= *drop_at_ms_ && available(now_ms) == 0) {
        state_ = State::Gone;
        output_.clear();
        later_.clear();
    }
    // Idleness runs from the later of the last input and the modem's busy time. Example: last
    // input 1000, timeout 5000: at 6001 the state becomes Announcing with the next announcement at
    // 6000.
    const std::uint64_t idle_from = std::max(last_input_ms_, busy_until_ms_);
    if (state_ == State::Session && now_ms > idle_from + options_.session_idle_timeout_ms) {
        // The program has gone away without ending the session: wait for the next one.
        state_ = State::Announcing;
        pending_.reset();
        next_announce_ms_ = idle_from + options_.session_idle_timeout_ms;
    }
    if (state_ == State::Paused && now_ms >= next_announce_ms_)
        state_ = State::Announcing;
    if (state_ == State::Announcing)
        announce_due(now_ms);
    release_due(now_ms);
}

void SimModule::release_due(std::uint64_t now_ms)
{
    // Held bytes move into output_ while they fall within the horizon.
    while (!later_.empty() && later_.front().at_ms <= now_ms + kHorizonMs) {
        queue(later_.front().byte, later_.front().at_ms);
        later_.pop_front();
    }
}

void SimModule::announce_due(std::uint64_t now_ms)
{
    const std::uint64_t period = options_.announce_period_ms;
    if (period == 0 || now_ms < next_announce_ms_)
        return;
    // After a very long stretch the oldest announcements would overflow the queue anyway.
    const std::uint64_t due = (now_ms - next_announce_ms_) / period + 1;
    const std::string_view announcement = options_.announce_crlf ? kAnnouncementCrLf : kAnnouncement;
    const std::uint64_t fitting = kOutputCapacity / announcement.size();
    if (due > fitting)
        next_announce_ms_ += (due - fitting) * period;
    for (; next_announce_ms_ <= now_ms; next_announce_ms_ += period) {
        send(bytes_of(announcement), next_announce_ms_);
        ++announcements_;
    }
}

void SimModule::acknowledge(std::uint8_t ack, const Bytes& payload, std::uint64_t now_ms)
{
    Bytes reply;
    if (options_.garbage) {
        // One to three stray bytes precede the acknowledgement. The counter runs on across
        // replies, so the prefix changes each time.
        const std::size_t count = 1 + garbage_counter_ % 3;
        for (std::size_t i = 0; i < count; ++i)
            reply.push_back(kGarbage[garbage_counter_++ % kGarbage.size()]);
    }
    reply.push_back(ack);
    reply.insert(reply.end(), payload.begin(), payload.end());
    send(reply, now_ms);
}

void SimModule::send(const Bytes& bytes, std::uint64_t now_ms)
{
    // Bytes start after the turnaround or when the line is free, whichever is later. Each byte
    // then adds its fault delay plus one byte time.
    std::uint64_t at_ns = std::max((now_ms + kTurnaroundMs) * kNsPerMs, line_free_ns_);
    for (const std::uint8_t byte : bytes) {
        const FaultyLine::Outgoing out = line_.pass(byte);
        // A disconnect drops the rest of the message and sets the drop time.
        if (out.fate == FaultyLine::Fate::Disconnect) {
            line_free_ns_ = at_ns;
            drop_line_when_sent(now_ms);
            return;
        }
        if (out.fate == FaultyLine::Fate::Drop)
            continue;
        at_ns += out.delay_ms * kNsPerMs + byte_ns();
        schedule(out.byte, ceil_ms(at_ns), now_ms);
    }
    line_free_ns_ = at_ns;
}

void SimModule::drop_line_when_sent(std::uint64_t now_ms)
{
    // Only the first drop time counts.
    if (!drop_at_ms_)
        drop_at_ms_ = std::max(now_ms, ceil_ms(line_free_ns_));
}

void SimModule::schedule(std::uint8_t byte, std::uint64_t at_ms, std::uint64_t now_ms)
{
    // A byte goes straight to output_ only when nothing is held in later_, so it cannot pass held
    // bytes.
    if (later_.empty() && at_ms <= now_ms + kHorizonMs)
        queue(byte, at_ms);
    else
        later_.push_back(Output{at_ms, byte});
}

// Bypasses line faults and byte timing.
void SimModule::inject(std::string_view bytes, std::uint64_t at_ms)
{
    for (const char byte : bytes)
        queue(static_cast<std::uint8_t>(byte), at_ms);
}

void SimModule::queue(std::uint8_t byte, std::uint64_t at_ms)
{
    // Bytes are discarded silently when the queue is full or the line is gone.
    if (output_.size() >= kOutputCapacity || state_ == State::Gone)
        return;
    // upper_bound places a byte after others due at the same time, keeping their order.
    const auto later = std::upper_bound(output_.begin(), output_.end(), at_ms,
                                        [](std::uint64_t at, const Output& o) { return at < o.at_ms; });
    output_.insert(later, Output{at_ms, byte});
}

std::size_t SimModule::available(std::uint64_t now_ms) const
{
    // The queue is kept in time order (queue() inserts in place), and this runs on every
    // bytes-waiting check of the transfers' byte loops: a binary search, not a count.
    const auto due_end = std::partition_point(output_.begin(), output_.end(),
                                              [&](const Output& o) { return o.at_ms <= now_ms; });
    return static_cast<std::size_t>(due_end - output_.begin());
}

std::optional<std::uint8_t> SimModule::take(std::uint64_t now_ms)
{
    // Only the front byte is examined, so bytes leave in time order.
    if (output_.empty() || output_.front().at_ms > now_ms)
        return std::nullopt;
    const std::uint8_t byte = output_.front().byte;
    output_.pop_front();
    return byte;
}

void SimModule::drop_available(std::uint64_t now_ms)
{
    while (take(now_ms)) {
    }
}

std::optional<std::uint64_t> SimModule::next_event_ms() const
{
    std::optional<std::uint64_t> next;
    const auto consider = [&next](std::uint64_t at) { next = next ? std::min(*next, at) : at; };
    if (!output_.empty())
        consider(output_.front().at_ms);
    if (!later_.empty())
        consider(later_.front().at_ms);
    if ((state_ == State::Announcing || state_ == State::Paused) && options_.announce_period_ms != 0)
        consider(next_announce_ms_);
    // One past the timeout, because advance needs now to exceed it strictly.
    if (state_ == State::Session)
        consider(std::max(last_input_ms_, busy_until_ms_) + options_.session_idle_timeout_ms + 1);
    if (drop_at_ms_ && state_ != State::Gone)
        consider(*drop_at_ms_);
    return next;
}

}  // namespace lumtar::sim
