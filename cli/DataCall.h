#pragma once

#include <memory>
#include <optional>
#include <string>

#include "modem/ModemOperations.h"
#include "modem/ModemSink.h"

namespace lumtar {
class Komunikacja;
class LinkObserver;
}  // namespace lumtar

namespace lumtar::cli {

// The global --dial, --code and --sim-pin: the module on --port is the local modem, and the
// command runs with the remote module behind the call.
struct DialOptions {
    std::string number;
    std::string code;
    std::optional<std::string> sim_pin;

    bool requested() const { return !number.empty(); }
};

const DialOptions& dial_options();

// Thrown while the command line is read when --dial comes with a command that needs the cable;
// nothing has been opened or dialled then.
struct RefusedOverCall {};

// The terminal's side of the dialogue: the SIM PIN from --sim-pin or typed on a terminal
// (none without either), and Retry for every "ERROR" (the dialogue bounds the attempts).
class TerminalModemSink final : public ModemSink {
public:
    std::optional<std::string> sim_pin() override;
    bool dial_again() override { return true; }
};

// Dials with the options over the open session of the local module; false, the log having
// said why, when the call does not stand.
bool dial_remote(Komunikacja& worker, ModemSink& sink, const std::shared_ptr<ModemCall>& call, int most_steps);

}  // namespace lumtar::cli
