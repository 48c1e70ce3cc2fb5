/*
 * Runs a data call from start to finish. run() goes through check_sim, dial, wait_for_carrier and
 * check_access in turn, and check_access hands the model byte to greet_remote, which reads a
 * descriptor for one model. Each step returns Next or Failed, the first Failed stops the chain,
 * and give_up then escapes the modem and undoes the call state. dial and wait_for_carrier share
 * reply_, so a result word read together with the echo is still seen afterwards. Log lines go to
 * the observer's connection log, and questions for the user go to the sink, which blocks this
 * thread until they are answered.
 */
#include "modem/ModemDialogue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/MessageKeys.h"
#include "link/LinkObserver.h"
#include "link/Operations.h"
#include "link/Primitives.h"
#include "modem/ModemSink.h"
#include "modem/RemoteDescriptor.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kSimReplyMs = 1500;
constexpr std::size_t kSimReplyBytes = 30;
constexpr std::uint32_t kPinAcceptMs = 7000;
constexpr std::uint32_t kBearerMs = 1300;
constexpr std::uint32_t kBeforeDialMs = 300;
constexpr std::uint32_t kDialReplyMs = 500;
constexpr std::size_t kDialReplyBytes = 100;
constexpr std::uint32_t kCarrierRoundMs = 700;
constexpr std::uint32_t kSettleMs = 1000;
constexpr std::uint32_t kPromptMs = 6000;
constexpr std::uint32_t kVerdictMs = 5000;
constexpr std::uint32_t kDescriptorMs = 6000;
constexpr std::uint32_t kEscapeGuardMs = 700;
constexpr std::uint32_t kEscapeAfterMs = 3000;
// Model byte whose remote module follows with a RemoteDescriptor; greet_remote reads it only for
// this byte, and its entry gives model code 5.
constexpr std::uint8_t kRemoteDescribed = 100;

// What the remote module's model byte leads to once its access code was accepted.
struct RemoteModel {
    std::uint8_t byte;
    int model_code;
    bool extended_inputs;  // the model has the 8 extra inputs
    bool clear_log;        // the log starts afresh with the model's line
    int log_key;           // -1: the literal below
    const char* log_text;
    bool supported;
};

// Looked up by byte. An entry with supported false still logs its line and then fails the call,
// and the last entry maps byte 100 to model code 5.
constexpr std::array<RemoteModel, 6> kRemoteModels = {{
    {2, 2, false, true, ids::kModuleTypeVexa40, nullptr, true},
    {3, 3, true, true, ids::kModuleTypeVexa50, nullptr, true},
    {4, 4, true, true, ids::kModuleTypeGate, nullptr, true},
    {5, 5, true, false, ids::kVexa40PlusUnsupported, nullptr, false},
    {6, 6, true, false, -1, "Vexa3.5", true},
    {kRemoteDescribed, 5, false, false, -1, "Vexa4.0+", true},
}};

// Logged in this order, and only after every step of run() has succeeded.
constexpr std::array<int, 5> kFeatureLines = {ids::kFeaturesInclude, ids::kFeatureSave, ids::kFeatureRead,
                                              ids::kFeatureEvents, ids::kFeatureStatus};

// Returns null for any byte not in the table, for example 1 or 7; greet_remote handles such bytes
// separately.
const RemoteModel* find_remote_model(std::uint8_t byte)
{
    const auto found = std::ranges::find(kRemoteModels, byte, &RemoteModel::byte);
    return found == kRemoteModels.end() ? nullptr : &*found;
}

Message model_line(const RemoteModel& model)
{
    // A negative log_key selects the literal text instead of a catalogue key.
    return model.log_key >= 0 ? Message::key(model.log_key) : Message::text(model.log_text);
}

void send_line(Primitives& io, const std::string& text)
{
    // Every AT command is ended with a carriage return; the access code in check_access is written
    // without one.
    io.port().write_text(text + "\r");
}

}  // namespace

void escape_modem(Primitives& io)
{
    // The quiet time before and after "+++" is what lets the modem read it as an escape and not as
    // data.
    io.pumped_wait(kEscapeGuardMs);
    io.port().write_text("+++");
    io.pumped_wait(kEscapeAfterMs);
}

ModemDialogue::ModemDialogue(OperationContext& context, ModemSink& sink, ModemCall& call, const DialRequest& request)
    : context_(context), sink_(sink), call_(call), request_(request)
{
}

bool ModemDialogue::run(SessionInfo& remote)
{
    // The link watchdog is paused for the whole dialogue and started again both on success and in
    // give_up.
    sink_.link_timer(false);
    context_.io.port().purge();
    // The && chain stops at the first step that does not return Next, so later steps never run
    // after a failure.
    const bool connected = check_sim() == Step::Next && dial() == Step::Next && wait_for_carrier() == Step::Next &&
                           check_access(remote) == Step::Next;
    if (!connected) {
        give_up();
        return false;
    }
    for (const int key : kFeatureLines)
        log(Message::key(key));
    sink_.link_timer(true);
    call_.set_connecting(false);
    return true;
}

void ModemDialogue::log(const Message& text)
{
    context_.observer.connection_log(text);
}

ModemDialogue::Step ModemDialogue::fail_with(int key)
{
    log(Message::key(key));
    return Step::Failed;
}

void ModemDialogue::give_up()
{
    // Undoes the call state in order: the dialling flag is cleared, the gauge is hidden and the
    // modem is escaped. The cancel flag is also cleared, so the next call does not start out
    // cancelled.
    sink_.dialling(false);
    context_.observer.gauge_visible(false);
    escape_modem(context_.io);
    sink_.link_timer(true);
    call_.set_connecting(false);
    call_.clear_cancel();
    sink_.call_ended();
}

// What does not fit waits for the next read.
void ModemDialogue::read_waiting(ModemReply& reply, std::size_t most)
{
    // The buffer holds kDialReplyBytes, which also caps every read. For example, with 40 bytes
    // waiting and most set to 30, only 30 are taken and the other 10 stay for the next read.
    std::array<std::uint8_t, kDialReplyBytes> buffer{};
    const std::size_t waiting = std::min({context_.io.port().bytes_waiting(), buffer.size(), most});
    if (waiting == 0)
        return;
    const std::size_t got = context_.io.port().read_block(buffer.data(), waiting);
    // Only the count that was asked for is appended, even if read_block reports more.
    reply.append(buffer.data(), std::min(got, waiting));
}

ModemDialogue::Step ModemDialogue::check_sim()
{
    Primitives& io = context_.io;
    send_line(io, "AT+CPIN?");
    io.pumped_wait(kSimReplyMs);
    ModemReply sim;
    read_waiting(sim, kSimReplyBytes);
    // The PIN question blocks this thread until the user answers; getting no PIN fails the call
    // before anything is dialled.
    if (sim.contains("SIM PIN")) {
        const std::optional<std::string> pin = sink_.sim_pin();
        if (!pin)
            return fail_with(ids::kSimPinNotGiven);
        send_line(io, "AT+CPIN=\"" + *pin + "\"");
        io.pumped_wait(kPinAcceptMs);
        // The CBST command is sent only after a PIN was given, and each command is followed by its
        // own wait.
        send_line(io, "AT+CBST=7,0,1");
        io.pumped_wait(kBearerMs);
    }
    // Drops whatever these commands left waiting, so their echoes do not end up in the dial's
    // reply.
    io.port().discard(io.port().bytes_waiting());
    io.pumped_wait(kBeforeDialMs);
    context_.observer.gauge_visible(true);
    context_.observer.gauge(0);
    return Step::Next;
}

// Dials until the modem echoes the number; "ERROR" asks whether to dial again. Bounded, and a
// cancel request ends it.
ModemDialogue::Step ModemDialogue::dial()
{
    Primitives& io = context_.io;
    // At most kDialAttempts rounds. A round whose reply holds neither "ERROR" nor the number
    // simply dials again without asking the user.
    for (int attempt = 0; attempt < kDialAttempts; ++attempt) {
        if (call_.cancel_requested())
            return Step::Failed;
        io.port().flush();
        send_line(io, "ATD" + request_.number);
        io.pumped_wait(kDialReplyMs);
        // The reply is kept: a result word may have come with the echo.
        reply_.clear();
        read_waiting(reply_, kDialReplyBytes);
        // A modem that echoes also echoes the number it refuses: "ERROR" is looked for first.
        if (reply_.contains("ERROR")) {
            log(Message::key(ids::kModemNotAnswering));
            // Declining to dial again fails the call with only the "not answering" line logged,
            // not kDialStepsExhausted.
            if (!sink_.dial_again())
                return Step::Failed;
            continue;
        }
        // The modem's echo of the number is taken as proof that the dial was accepted.
        if (reply_.contains(request_.number)) {
            log(Message::key(ids::kDialling).then_text(" " + request_.number));
            call_.set_connecting(true);
            sink_.dialling(true);
            return Step::Next;
        }
    }
    return fail_with(ids::kDialStepsExhausted);
}

// Every round reads whatever is waiting, however little: a short "BUSY" counts as much as a
// long "NO CARRIER".
ModemDialogue::Step ModemDialogue::wait_for_carrier()
{
    for (int round = 1;; ++round) {
        // The first round checks what dial already read, before any wait, so a "CONNECT" that came
        // with the echo connects at once.
        switch (reply_.result()) {
        case CallResult::Connect:
            return Step::Next;
        case CallResult::Busy:
        case CallResult::NoCarrier:
        case CallResult::Error:
            return fail_with(ids::kConnectionError);
        case CallResult::None:
            break;
        }
        // The gauge moves 2 per round: round 2 shows 2 and round 51 shows 100, and that round then
        // fails because it is past kCarrierRounds.
        if (round > 1)
            context_.observer.gauge(2 * (round - 1));
        if (round > kCarrierRounds)
            return fail_with(ids::kTargetNotReceiving);
        // A cancel ends the wait with no log line of its own; give_up in run() does the rest.
        if (call_.cancel_requested())
            return Step::Failed;
        context_.io.pumped_wait(kCarrierRoundMs);
        read_waiting(reply_, kDialReplyBytes);
    }
}

ModemDialogue::Step ModemDialogue::check_access(SessionInfo& remote)
{
    Primitives& io = context_.io;
    // Waits, flushes, drops everything waiting and waits again, so that leftover modem text cannot
    // be taken for the remote module's prompt.
    io.pumped_wait(kSettleMs);
    io.port().flush();
    io.port().discard(io.port().bytes_waiting());
    io.pumped_wait(kSettleMs);
    log(Message::key(ids::kRemoteConnectionPresent));
    log(Message::key(ids::kVerifyPassword));
    if (!io.await_byte('R', kPromptMs))
        return fail_with(ids::kTargetNotReceiving);
    // The code goes out as it is, with no carriage return, as the answer to the 'R' prompt.
    io.port().write_text(request_.code);
    std::uint8_t verdict = 0;
    std::uint8_t model = 0;
    // Two bytes follow, the verdict and then the model byte, each with its own time-out.
    if (!io.read_exact(&verdict, 1, kVerdictMs) || !io.read_exact(&model, 1, kVerdictMs))
        return fail_with(ids::kConnectionError);
    context_.observer.gauge_visible(false);
    if (verdict == 'E')
        return fail_with(ids::kRemotePasswordMismatch);
    // Anything else never confirmed the code: no session on it.
    if (verdict != 'O')
        return fail_with(ids::kConnectionError);
    log(Message::key(ids::kPasswordsConnected));
    return greet_remote(model, remote);
}

ModemDialogue::Step ModemDialogue::greet_remote(std::uint8_t model_byte, SessionInfo& remote)
{
    // Starts from an empty SessionInfo, so nothing from an earlier call remains; the raw byte is
    // stored first and a table entry replaces it.
    remote = SessionInfo{};
    remote.identity.model_code = model_byte;
    const RemoteModel* model = find_remote_model(model_byte);
    if (!model) {
        // An unknown byte still lets the call stand: bytes up to 6 count as a recognised model and
        // larger ones do not.
        remote.identity.model_recognised = model_byte <= 6;
        log(Message::key(ids::kUnknownModuleVersion));
        sink_.remote_module(remote);
        return Step::Next;
    }
    remote.identity.model_code = model->model_code;
    remote.expander = model->extended_inputs;
    if (model->clear_log)
        sink_.clear_log();
    log(model_line(*model));
    if (!model->supported)
        return Step::Failed;
    // Only byte 100 is followed by a descriptor, and a failed read of it fails the whole call.
    if (model->byte == kRemoteDescribed && read_descriptor(remote) == Step::Failed)
        return Step::Failed;
    sink_.remote_module(remote);
    return Step::Next;
}

ModemDialogue::Step ModemDialogue::read_descriptor(SessionInfo& remote)
{
    log(Message::text(""));
    RemoteDescriptor descriptor{};
    // All 14 bytes must arrive within kDescriptorMs.
    if (!context_.io.read_exact(descriptor.data(), descriptor.size(), kDescriptorMs))
        return fail_with(ids::kConnectionError);
    for (const Message& line : describe_remote(descriptor))
        log(line);
    log(Message::text(""));
    apply_remote_descriptor(descriptor, remote);
    return Step::Next;
}

}  // namespace lumtar
