/*
 * Adds the events sub-command, which reads a module's event log and prints it as TAB-separated
 * rows or as a JSON array, and can also export it to a text file. run_events reads through
 * run_event_operation into a KeptEvents sink, then decodes the records into rows with the
 * catalogue before printing. Under --json the status and saved-file texts go to standard error, so
 * standard output holds only the array.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/EventLogSession.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "events/EventDecoding.h"
#include "events/EventExport.h"

namespace lumtar::cli {

namespace {

struct EventsOptions {
    std::string port;
    std::string export_path;
    bool json = false;
    int wait_seconds = 60;
};

// One line per event: number, date and time, event, additional information.
void print_rows(const std::vector<EventRow>& rows)
{
    // Numbering starts at 1 and the rows keep the log's order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::cout << i + 1 << '\t' << rows[i].date_time << '\t' << rows[i].event << '\t' << rows[i].detail << '\n';
    std::cout << std::flush;
}

void print_json(const std::vector<EventRow>& rows, const EventLog& log)
{
    nlohmann::json events = nlohmann::json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The raw bytes come from the record at the same index as the decoded row.
        const auto bytes = log.record(i);
        events.push_back({{"number", i + 1},
                          {"date_time", rows[i].date_time},
                          {"event", rows[i].event},
                          {"info", rows[i].detail},
                          {"bytes", std::vector<int>(bytes.begin(), bytes.end())}});
    }
    std::cout << events.dump(2) << std::endl;
}

// The module's event log on standard output, as the events page shows it.
int run_events(const Context& context, const EventsOptions& options)
{
    // With --json standard output carries the array alone.
    std::ostream& texts = options.json ? std::cerr : std::cout;
    ProgressObserver observer(context.catalogue, 0, texts);
    ModuleLink link(observer, options.port);
    KeptEvents sink;
    // The return value is not used. A failure leaves read_outcome empty or different from Read,
    // and the next test turns that into exit 1.
    run_event_operation(context, link, sink, op::kReadEvents, options.wait_seconds);
    if (sink.read_outcome != EventReadOutcome::Read || !sink.log)
        return kFailed;

    const std::vector<EventRow> rows = decode_log(*sink.log, context.catalogue);
    // Export follows printing, so a failed export still leaves the list on standard output but
    // makes the exit code 1.
    options.json ? print_json(rows, *sink.log) : print_rows(rows);
    if (options.export_path.empty())
        return kSuccess;
    if (const auto fault = export_events(options.export_path, rows, context.catalogue)) {
        std::cerr << describe(*fault).render(context.catalogue) << std::endl;
        return kFailed;
    }
    // The saved-file message goes to the same stream as the status texts.
    texts << Message::key(ids::kFileSaved).then_text(options.export_path).render(context.catalogue) << std::endl;
    return kSuccess;
}

const CommandRegistration registration{35, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<EventsOptions>();
    auto* command = app.add_subcommand(
        "events", "Wait for a module, read its event log and print one TAB-separated row per event: number, "
                  "date and time, event, additional information");
    add_port_option(*command, options->port);
    command->add_option("--export", options->export_path,
                        "Also write the events list to this text file (as the events page saves it)");
    command->add_flag("--json", options->json,
                      "Print a JSON array of the events, each with its texts and raw bytes (status texts go to "
                      "standard error)");
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    command->callback([&context, options] { context.exit_code = run_events(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
