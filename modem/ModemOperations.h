#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "link/OperationQueue.h"

namespace lumtar {

class Komunikacja;
class ModemSink;

// The target of a call as it travels with operation 15's queue entry.
struct DialRequest {
    static constexpr std::size_t kCodeLength = 4;
    static constexpr std::size_t kMostDigits = 19;

    std::string number;
    std::string code;  // the remote module's 4-character access code
};

OperationArgument dial_argument(const DialRequest& request);
// Nothing when the entry holds no code of four characters or no number.
std::optional<DialRequest> dial_request(const OperationArgument& argument);

// What the window and the dialogue share while a call is being set up: the dialogue says that
// it is dialling, the window may ask it to give up. Safe from any thread.
class ModemCall {
public:
    bool connecting() const { return connecting_.load(); }
    void set_connecting(bool on) { connecting_.store(on); }
    void request_cancel() { cancel_.store(true); }
    bool cancel_requested() const { return cancel_.load(); }
    void clear_cancel() { cancel_.store(false); }

private:
    std::atomic<bool> connecting_{false};
    std::atomic<bool> cancel_{false};
};

// Plugs the data call into a worker: operation 15 (put the local module into modem mode and
// dial), 17 (the remote poll) and 18 (hang up), and the modem escape at the end of a session
// that stood on a call. The sink must outlive the worker.
void install_modem_operations(Komunikacja& worker, ModemSink& sink, std::shared_ptr<ModemCall> call);

}  // namespace lumtar
