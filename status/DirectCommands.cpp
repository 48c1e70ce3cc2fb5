/*
 * Runs the module's direct commands on the worker and builds their requests on the caller's side.
 * Each queue_ function puts an operation code and its argument on the worker's queue;
 * install_direct_commands binds those codes to the functions here, which share the sink through
 * the shared pointer each lambda holds. A run sends the command byte, waits a bounded time for the
 * module's echo or acknowledgement, reports on status panel 0, tells the sink whether it
 * succeeded, and returns the follow-up the context gives. output_byte, ring_byte and clock_bytes
 * turn window state and a calendar time into the argument bytes.
 */
#include "status/DirectCommands.h"

#include <cstdlib>
#include <optional>

#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "status/PictureFetch.h"
#include "status/StatusSink.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kClockAckMs = 2000;
constexpr std::uint32_t kPinAckMs = 10000;
constexpr std::uint32_t kSmsAckMs = 1000;
constexpr std::uint32_t kSmsResultMs = 45000;
constexpr std::uint32_t kRestartAckMs = 2000;
// The ring byte carries only the first four output boxes; the ring itself occupies bit 4.
constexpr std::size_t kRingBoxes = 4;  // Op, O1, O2, awaria go with the ring box
constexpr int kRingBit = 4;
constexpr int kPictures = 4;

// Bit n is set when the nth name of kOutputBoxes is ticked; names beyond boxes and unknown names
// are ignored. Example: {"O1", "awaria"} gives bits 1 and 3, 0x0A.
std::uint8_t bits_of(const std::set<std::string, std::less<>>& ticked, std::size_t boxes)
{
    std::uint8_t byte = 0;
    for (std::size_t bit = 0; bit < boxes; ++bit)
        if (ticked.contains(kOutputBoxes[bit]))
            byte |= static_cast<std::uint8_t>(1u << bit);
    return byte;
}

FollowUp switch_outputs(OperationContext& context, StatusSink& sink)
{
    // The follow-up goes first: nothing answers this command.
    const FollowUp next = follow_up(context);
    context.worker.enqueue(next.operation);
    // Over a data call the command takes a second byte, 'k' after 's', as the module expects in
    // that mode; the output byte follows either way.
    context.io.send('s');
    if (context.data_call())
        context.io.send('k');
    context.io.send(context.argument.byte);
    sink.command_ended(op::kSwitchOutput, true);
    return {next.operation, false};
}

FollowUp set_clock(OperationContext& context, StatusSink& sink, const std::function<CalendarTime()>& now)
{
    const std::array<std::uint8_t, 6> bytes = clock_bytes(now());
    context.io.send('g');
    // The six clock bytes go out only after 'G' arrives within 2 s; without it nothing else is
    // sent and the result is false.
    const bool answered = context.io.await_byte('G', kClockAckMs);
    if (answered) {
        for (const std::uint8_t byte : bytes)
            context.io.send(byte);
    }
    context.observer.status(0, Message::key(answered ? ids::kTimeSet : ids::kModuleNotAnswering));
    sink.command_ended(op::kSetTime, answered);
    return follow_up(context);
}

FollowUp enter_pin(OperationContext& context, StatusSink& sink)
{
    context.io.send('i');
    context.observer.status(0, Message::key(ids::kWaitForPin));
    bool correct = false;
    // Up to 10 s for 'I'; the byte after it is the verdict, where any nonzero value means the PIN
    // was correct.
    if (!context.io.await_byte('I', kPinAckMs)) {
        context.observer.message_box(BoxKind::Error, Message::key(ids::kErrorTitle),
                                     Message::key(ids::kModuleNotAnswering));
    } else if (const std::optional<std::uint8_t> result = context.io.port().read_byte()) {
        correct = *result != 0;
        context.observer.status(0, Message::key(correct ? ids::kPinCorrect : ids::kPinIncorrect));
    } else {
        // Silence after the acknowledgement is a module that stopped answering, not a wrong PIN.
        context.observer.message_box(BoxKind::Error, Message::key(ids::kErrorTitle),
                                     Message::key(ids::kModuleNotAnswering));
    }
    sink.command_ended(op::kSetPin, correct);
    return follow_up(context);
}

FollowUp send_sms(OperationContext& context, StatusSink& sink)
{
    // The link timer is off for the whole exchange, which can last more than 46 s, and is turned
    // back on on every path before returning.
    sink.link_timer(false);
    bool sent = false;
    context.io.send('$');
    if (!context.io.await_byte('$', kSmsAckMs)) {
        context.observer.status(0, Message::key(ids::kModuleNotAnswering));
    } else {
        // The text is sent only after the '$' echo, and a newline ends it.
        context.io.port().write_text(context.argument.text);
        context.io.send('\n');
        context.observer.status(0, Message::key(ids::kSmsSending));
        // 'O' within 45 s means sent; 'E', any other outcome or a timeout counts as an error.
        sent = context.io.await_either(kSmsResultMs, 'O', 'E') == 'O';
        context.observer.status(0, Message::key(sent ? ids::kSmsSent : ids::kSmsError));
    }
    sink.command_ended(op::kSendSms, sent);
    sink.link_timer(true);
    return follow_up(context);
}

FollowUp restart_codes(OperationContext& context, StatusSink& sink)
{
    // The module echoes ';' to confirm; no echo within 2 s is reported as codes not deleted.
    context.io.send(';');
    const bool answered = context.io.await_byte(';', kRestartAckMs);
    context.observer.status(0, Message::key(answered ? ids::kCodesDeleted : ids::kCodesNotDeleted));
    sink.command_ended(op::kRestartCodes, answered);
    return follow_up(context);
}

// Clock, PIN and SMS need the module's own side of the cable.
bool queue_local(WorkerView& worker, LinkObserver& observer, int code, OperationArgument argument = {})
{
    // Over a data call nothing is queued; the refusal is shown on status panel 0 and the caller
    // gets false.
    if (worker.data_call_mode()) {
        observer.status(0, Message::key(ids::kNotAvailable));
        return false;
    }
    return worker.enqueue(code, std::move(argument));
}

}  // namespace

std::uint8_t output_byte(const std::set<std::string, std::less<>>& ticked)
{
    return bits_of(ticked, kOutputBoxes.size());
}

std::uint8_t ring_byte(const std::set<std::string, std::less<>>& ticked)
{
    const bool ring = ticked.contains(kRingBox);
    // Example: {"Op", "ring", "OUT5"} gives 0x01 from Op plus 0x10 for ring, 0x11; OUT5 is dropped
    // because only four boxes count.
    return static_cast<std::uint8_t>(bits_of(ticked, kRingBoxes) | (ring ? 1u << kRingBit : 0u));
}

std::array<std::uint8_t, 6> clock_bytes(const CalendarTime& time)
{
    const auto low = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    // Examples: year 2024 gives 24, 1999 gives 1 because of abs, and 2300 gives 300 & 0xFF, which
    // is 44.
    return {low(std::abs(time.year - 2000)), low(time.month), low(time.day),
            low(time.hour),                  low(time.minute), low(time.second)};
}

void install_direct_commands(Komunikacja& worker, std::shared_ptr<StatusSink> sink, std::function<CalendarTime()> now)
{
    // Each lambda copies the shared pointer, which keeps the sink alive for as long as the worker
    // holds the operation.
    worker.set_operation(op::kSwitchOutput, [sink](OperationContext& c) { return switch_outputs(c, *sink); });
    worker.set_operation(op::kSetTime, [sink, now](OperationContext& c) { return set_clock(c, *sink, now); });
    worker.set_operation(op::kSetPin, [sink](OperationContext& c) { return enter_pin(c, *sink); });
    worker.set_operation(op::kSendSms, [sink](OperationContext& c) { return send_sms(c, *sink); });
    worker.set_operation(op::kRestartCodes, [sink](OperationContext& c) { return restart_codes(c, *sink); });
    worker.set_operation(op::kPicture, [sink](OperationContext& c) { return fetch_picture(c, *sink); });
}

bool queue_set_time(WorkerView& worker, LinkObserver& observer)
{
    return queue_local(worker, observer, op::kSetTime);
}

bool queue_set_pin(WorkerView& worker, LinkObserver& observer)
{
    return queue_local(worker, observer, op::kSetPin);
}

bool queue_send_sms(WorkerView& worker, LinkObserver& observer, std::string text)
{
    // The text is cut before queuing, so the operation never sends more than 20 bytes; the
    // argument byte is unused and set to 0.
    if (text.size() > kSmsTextLength)
        text.resize(kSmsTextLength);
    return queue_local(worker, observer, op::kSendSms, {0, std::move(text)});
}

bool queue_outputs(WorkerView& worker, std::uint8_t byte)
{
    return worker.enqueue(op::kSwitchOutput, {byte, {}});
}

bool queue_picture(WorkerView& worker, int picture)
{
    // Pictures 1..4 travel as 0..3; for example, picture 3 is sent as argument 2.
    if (picture < 1 || picture > kPictures)
        return false;
    return worker.enqueue(op::kPicture, {static_cast<std::uint8_t>(picture - 1), {}});
}

bool queue_restart_codes(WorkerView& worker, LinkObserver& observer)
{
    // On No the function returns false and the queue is left untouched.
    if (!observer.question(BoxKind::Question, Message::key(ids::kQuestionTitle), Message::key(ids::kEraseCodesQuestion)))
        return false;
    // Pending requests are discarded first, so the restart is queued even when the queue was full.
    worker.clear_queue();
    return worker.enqueue(op::kRestartCodes);
}

}  // namespace lumtar
