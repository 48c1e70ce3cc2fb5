/*
 * Runs one event log operation in a session of its own: open the port, install the event
 * operations with the sink, wait for a module, refuse models without an event log, run the
 * operation code, then close.
 */
#include "cli/EventLogSession.h"

#include <iostream>

#include "base/MessageKeys.h"
#include "events/EventOperations.h"

namespace lumtar::cli {

bool run_event_operation(const Context& context, ModuleLink& link, KeptEvents& sink, int code, int wait_seconds)
{
    if (!link.open())
        return false;
    install_event_operations(link.worker(), sink);
    if (!link.connect(wait_seconds))
        return false;
    if (!event_log_available(link.worker().session().identity.model_code)) {
        std::cerr << context.catalogue.text(ids::kNotAvailable) << std::endl;
        link.close();
        return false;
    }
    const bool ran = link.run({code});
    link.close();
    return ran;
}

}  // namespace lumtar::cli
