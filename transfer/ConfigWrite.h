#pragma once

#include "link/Operations.h"

namespace lumtar {

class ConfigImage;
class ConfigurationHost;
class PackedImage;
class TransferState;

// Operation 3: the configuration write on the worker. Gathers the editors through the host,
// checks the PIN, sends the packed image (one byte per 5 ms, or in bursts for models 0 and 1),
// compares the module's checksum and asks whether to retry when it differs. It manages the
// queue itself: a retry runs the write again and queues the keypad display writes behind it.
class ConfigWrite {
public:
    static constexpr std::uint32_t kStreamPaceMs = 5;

    ConfigWrite(ConfigurationHost& host, TransferState& state) : host_(host), state_(state) {}

    FollowUp operator()(OperationContext& context);

private:
    // One attempt; leaves the write-finished flag clear when another attempt is wanted.
    void attempt(OperationContext& context);
    bool await_acknowledgement(OperationContext& context);
    void send_stream(OperationContext& context, const PackedImage& packed);
    void send_bursts(OperationContext& context, const PackedImage& packed, const ConfigImage& image);
    void judge(OperationContext& context, bool confirmed);
    // The write ends as not saved, and the queue starts afresh behind it.
    void abandon(OperationContext& context);
    void requeue(OperationContext& context, int current, bool another_attempt);

    ConfigurationHost& host_;
    TransferState& state_;
};

}  // namespace lumtar
