#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/ModuleReplies.h"
#include "sim/SimOptions.h"

namespace CLI {
class App;
}

namespace lumtar::sim {

class SimModule;

// How the modem and the remote module behind the call behave.
struct ModemSetup {
    bool sim_asks_pin = false;          // "AT+CPIN?" answers "SIM PIN" until the PIN is given
    std::string sim_pin = "1234";
    std::string outcome = "connect";    // connect, busy, no-carrier, error, silence
    std::uint32_t rounds = 3;           // 0.7 s rounds after the echo before the outcome; 0: with the echo
    std::uint32_t error_dials = 0;      // this many dials are answered "ERROR" first
    std::string code = "482C";          // the remote module's access code
    bool no_prompt = false;             // fault: the remote module never sends "R"
    std::optional<char> verdict;        // sent instead of "O"/"E"
    bool no_verdict = false;            // fault: nothing after the code
    bool no_model_byte = false;         // fault: the verdict and nothing more
    std::optional<int> model_byte;      // default: the model code, 100 for model 5
};

void add_modem_options(CLI::App& app, ModemSetup& setup);

// The local module as a GSM modem after "m" -> "M": an AT command line with echo ("AT+CPIN?",
// "AT+CPIN=", "AT+CBST", "ATD" with the chosen outcome), the "+++" escape after a pause, and
// behind the call a remote module that prompts "R", checks the access code and answers the
// verdict and its model byte (100: and its 14-byte descriptor), then speaks the session
// protocol with the data-call second bytes through the module's own command table.
class SimModem {
public:
    static constexpr std::uint64_t kRoundMs = 700;
    static constexpr std::uint64_t kPromptDelayMs = 3000;
    static constexpr std::uint64_t kEscapeGuardMs = 500;
    static constexpr std::size_t kLineCapacity = 80;

    SimModem(const SimOptions& options, ModemSetup setup) : options_(options), setup_(std::move(setup)) {}

    // The modem must outlive the module's use of it.
    void attach(SimModule& module);

    std::uint32_t dials() const { return dials_; }
    // Access codes the remote module was given.
    std::uint32_t code_attempts() const { return code_attempts_; }
    std::uint32_t escapes() const { return escapes_; }
    const std::string& last_pin() const { return last_pin_; }

private:
    enum class Mode { Off, Command, Calling, Access, Online, Refused };

    bool take(SimModule& module, std::uint8_t byte, std::uint64_t now);
    bool escaped(SimModule& module, std::uint8_t byte, std::uint64_t now);
    void command_byte(SimModule& module, std::uint8_t byte, std::uint64_t now);
    void run_line(SimModule& module, const std::string& line, std::uint64_t now);
    void dial(SimModule& module, const std::string& number, std::uint64_t now);
    void connect(SimModule& module, std::uint64_t at);
    void check_code(SimModule& module, std::uint64_t now);
    Bytes verdict_bytes(bool accepted) const;
    std::uint8_t remote_model_byte() const;

    SimOptions options_;
    ModemSetup setup_;
    Mode mode_ = Mode::Off;
    std::string line_;
    std::string code_;
    bool pin_given_ = false;
    std::uint64_t last_byte_ms_ = 0;
    int pluses_ = 0;
    std::uint32_t dials_ = 0;
    std::uint32_t code_attempts_ = 0;
    std::uint32_t escapes_ = 0;
    std::string last_pin_;
};

// The 14 bytes a remote Vexa4.0+ sends after its model byte 100.
Bytes remote_descriptor(const SimOptions& options);

}  // namespace lumtar::sim
