#include "cli/DataCall.h"

#include <unistd.h>

#include <array>
#include <iostream>
#include <string_view>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "link/Komunikacja.h"

namespace lumtar::cli {

namespace {

DialOptions& options()
{
    static DialOptions dial;
    return dial;
}

// The PIN prompt speaks the command's language.
const Catalogue* g_catalogue = nullptr;

// The commands whose exchanges work over a call; the others that talk to a module are
// refused before anything is dialled.
constexpr std::array<std::string_view, 5> kOverCall = {"read", "write", "events", "status", "outputs"};

bool talks_to_module(CLI::App& command)
{
    return command.get_option_no_throw("--port") != nullptr;
}

// The option's value is stored only once the whole line is parsed; that it was given is known
// as soon as it was read.
// The command's own callback keeps its options alive, so it is left in place: the parse stops
// here instead, and main() tells the refusal.
void refuse_over_call(CLI::App& command, const CLI::Option& dial)
{
    command.preparse_callback([&dial](std::size_t) {
        if (dial.count() != 0)
            throw RefusedOverCall();
    });
}

// First: the global options. Last: the refusal of the commands that need the cable.
const CommandRegistration options_registration{0, [](CLI::App& app, Context& context) {
    g_catalogue = &context.catalogue;
    app.add_option("--dial", options().number,
                   "Run read, write, events, status or outputs over a GSM data call to this number; the module "
                   "on --port is the local modem")
        ->check([](const std::string& number) {
            return number.size() <= DialRequest::kMostDigits ? "" : "at most 19 characters";
        });
    app.add_option("--code", options().code, "Access code of the remote module (4 letters or digits)")
        ->check([](const std::string& code) {
            return code.size() == DialRequest::kCodeLength ? "" : "exactly 4 characters";
        });
    app.add_option("--sim-pin", options().sim_pin, "PIN of the modem's SIM card, when it asks for one");
    app.get_option("--dial")->needs(app.get_option("--code"));
}};

const CommandRegistration refusal_registration{10'000, [](CLI::App& app, Context&) {
    const CLI::Option& dial = *app.get_option("--dial");
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        if (talks_to_module(*command) && std::ranges::find(kOverCall, command->get_name()) == kOverCall.end())
            refuse_over_call(*command, dial);
}};

}  // namespace

const DialOptions& dial_options()
{
    return options();
}

std::optional<std::string> TerminalModemSink::sim_pin()
{
    if (options().sim_pin)
        return options().sim_pin;
    if (!::isatty(STDIN_FILENO) || !g_catalogue)
        return std::nullopt;
    std::cerr << g_catalogue->text(ids::kEnterPin) << ": " << std::flush;
    std::string pin;
    if (!std::getline(std::cin, pin) || pin.empty())
        return std::nullopt;
    return pin;
}

bool dial_remote(Komunikacja& worker, ModemSink& sink, const std::shared_ptr<ModemCall>& call, int most_steps)
{
    install_modem_operations(worker, sink, call);
    worker.enqueue(op::kRemoteConnect, dial_argument({options().number, options().code}));
    return worker.run_until_idle(most_steps) && worker.data_call_mode();
}

}  // namespace lumtar::cli
