/*
 * Registers the data-call operations on a worker. remote_connect switches the local module to
 * modem mode with 'm' and waits for 'M', then runs ModemDialogue. When that succeeds, it hands the
 * remote session to the worker and returns kRemoteIdle, so the remote poll becomes the idle work.
 * hang_up and the call-end hook both escape the modem and tell the sink that the call is over.
 * Every failure returns the worker to op::kIdle.
 */
#include "modem/ModemOperations.h"

#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "modem/ModemDialogue.h"
#include "modem/ModemSink.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kModemModeMs = 2000;
constexpr std::uint32_t kRemotePollMs = 4000;
constexpr std::uint32_t kAfterHangUpMs = 3000;

FollowUp remote_connect(OperationContext& context, Komunikacja& worker, ModemSink& sink, ModemCall& call)
{
    // An entry with no usable code and number ends the operation before anything is sent to the
    // module.
    const std::optional<DialRequest> request = dial_request(context.argument);
    if (!request)
        return {op::kIdle, true};
    context.io.send('m');
    if (!context.io.await_byte('M', kModemModeMs)) {
        context.observer.status(0, Message::key(ids::kModuleNotAnswering));
        return {op::kIdle, true};
    }
    SessionInfo remote;
    if (!ModemDialogue(context, sink, call, *request).run(remote))
        return {op::kIdle, true};
    // The worker adopts the remote session before data-call mode starts and before the sink hears
    // that the call stands.
    worker.adopt_remote_session(remote);
    worker.set_data_call_mode(true);
    sink.call_established();
    return {op::kRemoteIdle, true};
}

// The remote module's idle poll. Not queued again: like the local idle round it is what the
// worker does while nothing else is asked for.
FollowUp remote_poll(OperationContext& context, Komunikacja& worker)
{
    // The poll is the two bytes 't' and 'i', and the answer is 'T' within kRemotePollMs.
    context.io.send('t');
    context.io.send('i');
    const bool answered = context.io.await_byte('T', kRemotePollMs);
    worker.record_poll(answered);
    if (answered) {
        if (IdleRoundHook* hook = worker.idle_hook())
            hook->poll_answered(context.io, context.session);
    } else {
        context.observer.connection_log(Message::key(ids::kRemoteReadError));
        // After a missed answer the port is flushed, so stray bytes are not read as the next
        // poll's answer.
        context.io.port().flush();
    }
    return {op::kRemoteIdle, false};
}

FollowUp hang_up(OperationContext& context, Komunikacja& worker, ModemSink& sink)
{
    context.observer.connection_log(Message::key(ids::kDisconnectModem));
    // Data-call mode is switched off before the escape. The sink hears call_ended only after the
    // post-hang-up pause, and the session ends last.
    worker.set_data_call_mode(false);
    escape_modem(context.io);
    context.io.pumped_wait(kAfterHangUpMs);
    sink.call_ended();
    worker.end_session_now();
    return {op::kIdle, true};
}

}  // namespace

OperationArgument dial_argument(const DialRequest& request)
{
    // The code comes first and the number follows, so dial_request can split the text at
    // kCodeLength.
    return OperationArgument{0, request.code + request.number};
}

std::optional<DialRequest> dial_request(const OperationArgument& argument)
{
    const std::string& text = argument.text;
    if (text.size() <= DialRequest::kCodeLength)
        return std::nullopt;
    // For example, "1234555" gives code "1234" and number "555"; text of four characters or fewer
    // yields nothing, so the number is never empty.
    return DialRequest{text.substr(DialRequest::kCodeLength), text.substr(0, DialRequest::kCodeLength)};
}

void install_modem_operations(Komunikacja& worker, ModemSink& sink, std::shared_ptr<ModemCall> call)
{
    // worker and sink are captured by reference, while the shared_ptr keeps the ModemCall alive
    // for as long as this operation is installed.
    worker.set_operation(op::kRemoteConnect, [&worker, &sink, call](OperationContext& context) {
        return remote_connect(context, worker, sink, *call);
    });
    worker.set_operation(op::kRemoteIdle, [&worker](OperationContext& context) { return remote_poll(context, worker); });
    worker.set_operation(op::kRemoteDisconnect,
                         [&worker, &sink](OperationContext& context) { return hang_up(context, worker, sink); });
    // A call lost on the way (the remote module fell silent) is let go of all the same.
    worker.set_call_end([&sink](Primitives& io, LinkObserver& observer) {
        observer.connection_log(Message::key(ids::kConnectionLost));
        escape_modem(io);
        sink.call_ended();
    });
}

}  // namespace lumtar
