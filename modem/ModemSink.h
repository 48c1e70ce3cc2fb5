#pragma once

#include <optional>
#include <string>

#include "base/SessionInfo.h"

namespace lumtar {

// Where the data-call operations report besides the LinkObserver's texts, gauge and connection
// log. Every call comes from the worker's thread; the questions block it until answered, so a
// window hands them to its own thread and the worker never touches a widget.
class ModemSink {
public:
    virtual ~ModemSink() = default;

    // The modem's SIM asks for its PIN: the PIN typed, or nothing when the user gave none.
    virtual std::optional<std::string> sim_pin() = 0;
    // The modem answered the dial with "ERROR": true to dial again, false to give up.
    virtual bool dial_again() = 0;

    // The dialogue pauses the link watchdog while it runs.
    virtual void link_timer(bool running) { (void)running; }
    // The number is being dialled (true) until the dialogue ends (false).
    virtual void dialling(bool on) { (void)on; }
    // A new remote model announced itself: the connection log starts afresh.
    virtual void clear_log() {}
    // The remote module's model and units; the model's editors are set up for it.
    virtual void remote_module(const SessionInfo& info) { (void)info; }
    // The call stands: data-call mode has begun.
    virtual void call_established() {}
    // The call is over (hung up, failed or lost) and the modem has been escaped.
    virtual void call_ended() {}
};

}  // namespace lumtar
