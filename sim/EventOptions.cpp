/*
 * Adds the event-memory command-line options to an EventSetup and turns that setup into an
 * EventMemory whose commands are registered on a module.
 */
#include "sim/EventOptions.h"

#include <CLI/CLI.hpp>

#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

constexpr std::size_t kDefaultLongRecords = 200;
constexpr std::size_t kDefaultShortRecords = 60;

}  // namespace

void add_event_options(CLI::App& app, EventSetup& setup)
{
    app.add_option("--events", setup.records,
                   "Records in the event memory (default 200, models 0 and 1: 60); their codes and details "
                   "run through every event code and detail rule");
    app.add_flag("--erase-ack-o", setup.erase_answers_o, "Accepts an erase with \"C\", \"O\" instead of \"K\"");
    app.add_flag("--no-event-ack", setup.faults.no_acknowledgement,
                 "Fault: leaves an event read or erase request unanswered");
    // Left unset, the real record count is sent.
    app.add_option("--event-count", setup.faults.claimed_count,
                   "Fault: sends this event count (above 1000, say) whatever the memory holds");
    app.add_option("--incomplete-events", setup.faults.incomplete_records,
                   "Fault: the event log breaks off, the last N records incomplete");
    app.add_flag("--silent-erase", setup.faults.silent_erase,
                 "Fault: accepts an erase, then sends neither progress nor the end mark");
}

std::unique_ptr<EventMemory> attach_events(SimModule& module, const SimOptions& options, const EventSetup& setup)
{
    // Without --events, short-record models get 60 generated records and the others 200.
    const std::size_t count =
        setup.records.value_or(short_event_records(options.model) ? kDefaultShortRecords : kDefaultLongRecords);
    auto memory = std::make_unique<EventMemory>(options, generated_events(options.model, count), setup.faults);
    memory->erase_answers_o = setup.erase_answers_o;
    memory->attach(module);
    // The caller owns the returned memory, which must stay alive while the module can still run
    // the "v" and "c" commands.
    return memory;
}

}  // namespace lumtar::sim
