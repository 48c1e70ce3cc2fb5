/*
 * Adds the "clear-events" subcommand, which asks on the terminal unless --yes is given, then opens
 * a link on the chosen port, waits for a module and runs the clear-events operation. The exit code
 * comes only from the erase outcome the sink records, not from whether the operation ran.
 */
#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <string>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/EventLogSession.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"

namespace lumtar::cli {

namespace {

struct ClearEventsOptions {
    std::string port;
    bool yes = false;
    // Seconds to wait for a module; the wait option shows this default in the help text.
    int wait_seconds = 60;
};

std::string lower(std::string text)
{
    // Each byte goes through unsigned char first, because std::tolower on a negative char is
    // undefined.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "Are you sure?" on the terminal; Yes is the word of the chosen language, its first letter,
// or "y".
bool confirmed(const Context& context)
{
    const auto word = [&](const char* english) {
        return context.catalogue.entry(Catalogue::Section::Dialogs, english, context.catalogue.language());
    };
    const std::string yes = word("Yes");
    std::cerr << context.catalogue.text(ids::kQuestionTitle) << ": " << context.catalogue.text(ids::kAreYouSure) << " ["
              << yes << "/" << word("No") << "] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    answer = lower(answer);
    // An empty reply counts as No. If the language's Yes is "Tak", then "tak", "TAK", "t" and "y"
    // are all accepted.
    return !answer.empty() && (answer == lower(yes) || answer == "y" || answer == lower(yes.substr(0, 1)));
}

// Erases the module's event log, with a progress bar for long-record modules.
int run_clear_events(const Context& context, const ClearEventsOptions& options)
{
    // A refusal returns before any port is opened.
    if (!options.yes && !confirmed(context))
        return kFailed;
    ProgressObserver observer(context.catalogue, 0);
    ModuleLink link(observer, options.port);
    KeptEvents sink;
    run_event_operation(context, link, sink, op::kClearEvents, options.wait_seconds);
    // The sink's outcome decides the result: a run that ends without Erased fails even if the
    // operation itself completed.
    return sink.erase_outcome == EventEraseOutcome::Erased ? kSuccess : kFailed;
}

const CommandRegistration registration{36, [](CLI::App& app, Context& context) {
    // The options sit in a shared_ptr so that they outlive this registering lambda; the callback
    // holds its own copy.
    auto options = std::make_shared<ClearEventsOptions>();
    auto* command = app.add_subcommand("clear-events", "Wait for a module and erase its event log (asks first)");
    add_port_option(*command, options->port);
    command->add_flag("--yes", options->yes, "Erase without asking");
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    // The context is captured by reference, so it must outlive command-line parsing.
    command->callback([&context, options] { context.exit_code = run_clear_events(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
