#pragma once

#include <cstdint>
#include <functional>

namespace lumtar {

class Komunikacja;
class LinkObserver;
class Primitives;
struct SessionInfo;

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

// Everything an operation may use while it runs on the worker.
struct OperationContext {
    Primitives& io;
    LinkObserver& observer;
    const SessionInfo& session;
    Komunikacja& worker;  // queue, data-call mode, silence counter
};

// An operation's exchange with the module. ECommError may leave it: the worker then ends the
// session and reports the serial error.
using OperationHandler = std::function<FollowUp(OperationContext&)>;

// The usual follow-up: idle polling, over a data call the remote idle poll; queued.
FollowUp follow_up(const OperationContext& context);

}  // namespace lumtar
