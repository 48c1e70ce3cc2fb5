#pragma once

#include <optional>

#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "events/EventLog.h"
#include "events/EventSink.h"

namespace lumtar::cli {

// Keeps what an event log operation handed over: the records of a read and the outcomes.
struct KeptEvents final : EventSink {
    std::optional<EventLog> log;
    std::optional<EventReadOutcome> read_outcome;
    std::optional<EventEraseOutcome> erase_outcome;

    void events_read(const EventLog& read) override { log = read; }
    void read_ended(EventReadOutcome outcome) override { read_outcome = outcome; }
    void erase_ended(EventEraseOutcome outcome) override { erase_outcome = outcome; }
};

// One event log operation (read or erase) in a session of its own, reporting to sink. False,
// with the reason told, when the port cannot be opened, no module came, its model keeps no
// event log or the session broke off.
bool run_event_operation(const Context& context, ModuleLink& link, KeptEvents& sink, int code, int wait_seconds);

}  // namespace lumtar::cli
