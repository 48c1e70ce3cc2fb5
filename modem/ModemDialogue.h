#pragma once

#include <cstdint>

#include "modem/ModemOperations.h"
#include "modem/ModemReply.h"

namespace lumtar {

struct OperationContext;
class Primitives;
class Message;
class ModemSink;
struct SessionInfo;

// The AT dialogue with the local module in modem mode and the access check of the remote module
// behind the call. On the worker's thread; questions go through the sink.
class ModemDialogue {
public:
    static constexpr int kCarrierRounds = 50;
    static constexpr int kDialAttempts = 10;

    ModemDialogue(OperationContext& context, ModemSink& sink, ModemCall& call, const DialRequest& request);

    // True once the call stands, remote then telling the remote module's model and units; a
    // failure has escaped the modem.
    bool run(SessionInfo& remote);

private:
    enum class Step { Next, Failed };

    Step check_sim();
    Step dial();
    Step wait_for_carrier();
    Step check_access(SessionInfo& remote);
    Step greet_remote(std::uint8_t model_byte, SessionInfo& remote);
    Step read_descriptor(SessionInfo& remote);
    void log(const Message& text);
    Step fail_with(int key);
    void give_up();
    // Whatever is waiting, up to most bytes.
    void read_waiting(ModemReply& reply, std::size_t most);

    OperationContext& context_;
    ModemSink& sink_;
    ModemCall& call_;
    const DialRequest& request_;
    ModemReply reply_;
};

// The modem escape: a pause, "+++", a longer pause; the modem is back in command mode.
void escape_modem(Primitives& io);

}  // namespace lumtar
