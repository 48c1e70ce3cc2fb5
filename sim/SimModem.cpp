/*
 * Simulates a GSM modem inside the module and, behind a call, a remote module that checks an
 * access code. attach registers the 'm' command that enters command mode and a tap that sees every
 * session byte first. take routes each byte by mode_. Command-line bytes are echoed and collected
 * until CR, then run_line answers them; dial schedules the outcome, connect schedules the "R"
 * prompt, and check_code judges the collected code and switches the module's data call. After the
 * "+++" escape the mode is Off: take returns false and the module answers its own commands again.
 */
#include "sim/SimModem.h"

#include <CLI/CLI.hpp>

#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

// The modem keeps the module busy: no session time-out while it dials or carries a call.
constexpr std::uint64_t kBusyMs = 120'000;
// A remote model byte equal to this is followed by the 14-byte descriptor.
constexpr std::uint8_t kDescribedModel = 100;
constexpr std::uint8_t kGsmLevel = 21;
// Sent as the byte 156, its two's-complement form.
constexpr std::int8_t kNoTemperature = -100;

Bytes text(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

Bytes result_line(std::string_view word)
{
    // For example "OK" becomes "\r\nOK\r\n", 6 bytes.
    return text("\r\n" + std::string(word) + "\r\n");
}

std::optional<std::string_view> outcome_word(const std::string& outcome)
{
    if (outcome == "connect")
        return "CONNECT 9600";
    if (outcome == "busy")
        return "BUSY";
    if (outcome == "no-carrier")
        return "NO CARRIER";
    if (outcome == "error")
        return "ERROR";
    // Any other word, including "silence", leaves dial without a result line.
    return std::nullopt;  // silence
}

}  // namespace

void add_modem_options(CLI::App& app, ModemSetup& setup)
{
    app.add_flag("--sim-asks-pin", setup.sim_asks_pin, "Modem mode: the SIM asks for its PIN (see --sim-pin)");
    app.add_option("--sim-pin", setup.sim_pin, "Modem mode: the SIM's PIN")->capture_default_str();
    app.add_option("--dial-outcome", setup.outcome, "Modem mode: what a dial ends in")
        ->check(CLI::IsMember({"connect", "busy", "no-carrier", "error", "silence"}))
        ->capture_default_str();
    app.add_option("--dial-rounds", setup.rounds, "Modem mode: 0.7 s rounds before the outcome (0: with the echo)")
        ->capture_default_str();
    app.add_option("--dial-errors", setup.error_dials, "Modem mode: this many dials are answered ERROR first");
    app.add_option("--remote-code", setup.code, "Access code of the remote module")->capture_default_str();
    app.add_flag("--remote-no-prompt", setup.no_prompt, "Fault: the remote module never prompts for the code");
    app.add_flag("--remote-no-verdict", setup.no_verdict, "Fault: the remote module answers nothing to the code");
    app.add_flag("--remote-no-model", setup.no_model_byte, "Fault: the verdict comes without the model byte");
    // Range(0, 255) keeps the cast in remote_model_byte from wrapping.
    app.add_option("--remote-model-byte", setup.model_byte,
                   "Model byte the remote module answers (default its model code, 100 for model 5)")
        ->check(CLI::Range(0, 255));
}

// Needs a version of at least 4 characters. The bytes are the first version character, a '.', the
// third and fourth version characters, five flag bytes, two zeros, the signal level, 1 and the
// temperature byte: 14 in all.
Bytes remote_descriptor(const SimOptions& options)
{
    const std::string& v = options.version;
    return {static_cast<std::uint8_t>(v[0]), '.', static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
            options.ps_variant, options.power_supply_unit, options.extensions[0], options.extensions[1],
            options.extensions[2], 0, 0, kGsmLevel, 1, static_cast<std::uint8_t>(kNoTemperature)};
}

// Both callbacks capture this and module, which the module keeps.
void SimModem::attach(SimModule& module)
{
    // 'm' clears any partial line and acknowledges 'M' with no payload.
    module.on_command('m', [this, &module](std::uint64_t now) {
        mode_ = Mode::Command;
        line_.clear();
        module.acknowledge('M', {}, now);
    });
    module.set_tap([this, &module](std::uint8_t byte, std::uint64_t now) { return take(module, byte, now); });
}

// Returns true when the modem consumed the byte and false to let the module handle it. Each byte
// pushes the module's idle timeout 120 s ahead.
bool SimModem::take(SimModule& module, std::uint8_t byte, std::uint64_t now)
{
    if (mode_ == Mode::Off)
        return false;
    module.busy_until(now + kBusyMs);
    if (escaped(module, byte, now))
        return true;
    switch (mode_) {
    case Mode::Command:
    case Mode::Calling:
        command_byte(module, byte, now);
        return true;
    case Mode::Access:
        code_.push_back(static_cast<char>(byte));
        // The check runs once as many bytes have arrived as the configured code has: with "482C"
        // the fourth byte triggers it.
        if (code_.size() == setup_.code.size())
            check_code(module, now);
        return true;
    case Mode::Online:
        // Once the code is accepted, bytes go to the module's command table in data-call form.
        return false;
    case Mode::Refused:
    case Mode::Off:
        return true;
    }
    return true;
}

// "+++" after a pause of the line ends the call and modem mode: the module answers its own
// session commands again.
bool SimModem::escaped(SimModule& module, std::uint8_t byte, std::uint64_t now)
{
    // A pause means at least 500 ms since the previous byte.
    const bool after_pause = now >= last_byte_ms_ + kEscapeGuardMs;
    last_byte_ms_ = now;
    if (byte != '+') {
        pluses_ = 0;
        return false;
    }
    // A first '+' counts only after a pause; later ones count at any speed. A '+' without a pause
    // resets the count to 0.
    pluses_ = (pluses_ > 0 || after_pause) ? pluses_ + 1 : 0;
    if (pluses_ < 3)
        return pluses_ > 0 && mode_ != Mode::Online;
    pluses_ = 0;
    mode_ = Mode::Off;
    ++escapes_;
    module.set_data_call(false);
    return true;
}

void SimModem::command_byte(SimModule& module, std::uint8_t byte, std::uint64_t now)
{
    // Every byte is echoed, including CR and LF. LF is otherwise ignored.
    module.send({byte}, now);  // echo
    if (byte == '\n')
        return;
    if (byte != '\r') {
        // Bytes past 80 characters are dropped until CR.
        if (line_.size() < kLineCapacity)
            line_.push_back(static_cast<char>(byte));
        return;
    }
    // Copied so that line_ is already empty for the next command while run_line works.
    const std::string line = line_;
    line_.clear();
    run_line(module, line, now);
}

void SimModem::run_line(SimModule& module, const std::string& line, std::uint64_t now)
{
    if (line == "AT+CPIN?") {
        // "SIM PIN" is reported only while a PIN is asked for and has not yet been given
        // correctly.
        const bool asks = setup_.sim_asks_pin && !pin_given_;
        module.send(text(asks ? "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n" : "\r\n+CPIN: READY\r\n\r\nOK\r\n"), now);
    } else if (line.starts_with("AT+CPIN=")) {
        // substr(8) keeps the quotes, so only AT+CPIN="1234" matches the default PIN. A wrong
        // attempt clears pin_given_ again.
        last_pin_ = line.substr(8);
        pin_given_ = last_pin_ == "\"" + setup_.sim_pin + "\"";
        module.send(pin_given_ ? result_line("OK") : result_line("+CME ERROR: 16"), now);
    } else if (line.starts_with("ATD")) {
        dial(module, line.substr(3), now);
    } else if (line.starts_with("AT")) {
        module.send(result_line("OK"), now);
    }
}

void SimModem::dial(SimModule& module, const std::string& number, std::uint64_t now)
{
    // Every ATD counts, refused ones too. With error_dials 2 the first two dials get ERROR and the
    // third proceeds.
    ++dials_;
    if (dials_ <= setup_.error_dials || (setup_.sim_asks_pin && !pin_given_) || number.empty()) {
        module.send(result_line("ERROR"), now);
        return;
    }
    // Calling keeps the echo and the line handling. With silence, the mode stays Calling.
    mode_ = Mode::Calling;
    const std::optional<std::string_view> word = outcome_word(setup_.outcome);
    if (!word)
        return;
    // Half a round early, so that the round it belongs to sees it.
    const std::uint64_t at = setup_.rounds == 0 ? now : now + 500 + setup_.rounds * kRoundMs - kRoundMs / 2;
    module.send(result_line(*word), at);
    if (setup_.outcome == "connect")
        connect(module, at);
    else
        mode_ = Mode::Command;
}

void SimModem::connect(SimModule& module, std::uint64_t at)
{
    // Access starts at once, so bytes sent before CONNECT appears already count toward the code.
    mode_ = Mode::Access;
    code_.clear();
    if (!setup_.no_prompt)
        module.send({'R'}, at + kPromptDelayMs);
}

void SimModem::check_code(SimModule& module, std::uint64_t now)
{
    ++code_attempts_;
    const bool accepted = code_ == setup_.code;
    code_.clear();
    // A wrong code leaves Refused, which swallows everything until the escape.
    mode_ = accepted ? Mode::Online : Mode::Refused;
    module.set_data_call(accepted);
    module.send(verdict_bytes(accepted), now);
}

// Order of cases: no_verdict sends nothing; an override character replaces 'O'/'E'; no_model_byte
// stops after it. Example: model 5 accepted gives 'O', 100 and the descriptor, 16 bytes.
Bytes SimModem::verdict_bytes(bool accepted) const
{
    if (setup_.no_verdict)
        return {};
    Bytes out{static_cast<std::uint8_t>(setup_.verdict.value_or(accepted ? 'O' : 'E'))};
    if (setup_.no_model_byte)
        return out;
    out.push_back(remote_model_byte());
    if (accepted && out.back() == kDescribedModel) {
        const Bytes descriptor = remote_descriptor(options_);
        out.insert(out.end(), descriptor.begin(), descriptor.end());
    }
    return out;
}

std::uint8_t SimModem::remote_model_byte() const
{
    if (setup_.model_byte)
        return static_cast<std::uint8_t>(*setup_.model_byte);
    // The override wins; otherwise model 5 answers 100 and others their own number.
    return options_.model == 5 ? kDescribedModel : static_cast<std::uint8_t>(options_.model);
}

}  // namespace lumtar::sim
