#pragma once

#include <cstdint>
#include <functional>

#include "link/OperationQueue.h"

namespace lumtar {

class LinkObserver;
class Message;
class Primitives;
struct SessionInfo;
enum class BoxKind;

// Operation codes: what the user interface queues for the worker, and what operations leave
// behind as their follow-up.
namespace op {
constexpr int kIdle = 0;
constexpr int kSwitchOutput = 1;
constexpr int kReadConfig = 2;
constexpr int kWriteConfig = 3;
constexpr int kEndByte = 4;
constexpr int kFirmwareUpdate = 5;
constexpr int kReadEvents = 6;
constexpr int kClearEvents = 7;
constexpr int kSetTime = 10;
constexpr int kGsmStatus = 11;
constexpr int kSetPin = 12;
constexpr int kSendSms = 13;
constexpr int kRemoteConnect = 15;
constexpr int kRemoteIdle = 17;
constexpr int kRemoteDisconnect = 18;
constexpr int kPicture = 19;
constexpr int kKeypadWrite1 = 20;
constexpr int kKeypadWrite2 = 21;
constexpr int kKeypadRead1 = 22;
constexpr int kKeypadRead2 = 23;
constexpr int kRestartCodes = 24;
constexpr int kCount = 25;
}  // namespace op

// What an operation leaves behind: the operation the worker runs next, and whether that code
// is also appended to the queue (most operations do; those that manage the queue themselves,
// like the configuration write, say no).
struct FollowUp {
    int operation = op::kIdle;
    bool queued = true;
};

// What an operation may ask of the worker that runs it: its queue and its flags, nothing more.
class WorkerView {
public:
    virtual ~WorkerView() = default;
    // False when the queue was full and the code was dropped. The argument goes with the entry.
    virtual bool enqueue(int code, OperationArgument argument = {}) = 0;
    virtual void clear_queue() = 0;
    // Drops the queued requests of one operation, leaving the others waiting.
    virtual void drop_queued(int code) = 0;
    // A GSM data call carries the session: second command bytes, outcomes to the connection log.
    virtual bool data_call_mode() const = 0;
    // An exchange that lost the remote module leaves data-call mode.
    virtual void set_data_call_mode(bool on) = 0;
    // The link is closing: the running operation still ends in order, but one that has sent
    // nothing yet should not begin its exchange.
    virtual bool stopping() const = 0;
};

// Everything an operation may use while it runs on the worker.
struct OperationContext {
    Primitives& io;
    LinkObserver& observer;
    const SessionInfo& session;
    WorkerView& worker;
    // Taken with the queue entry of the running operation.
    OperationArgument argument = {};

    bool data_call() const { return worker.data_call_mode(); }
    // An outcome the user has to see: a message box, or during a data call a line of the
    // connection log, where nobody sits at the module's side to close a box.
    void report(BoxKind kind, const Message& title, const Message& text) const;
};

// An operation's exchange with the module. ECommError may leave it: the worker then ends the
// session and reports the serial error.
using OperationHandler = std::function<FollowUp(OperationContext&)>;

// The usual follow-up: idle polling, over a data call the remote idle poll; queued.
FollowUp follow_up(const OperationContext& context);

}  // namespace lumtar
