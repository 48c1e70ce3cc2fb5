/*
 * Connects the event read and erase routines to a worker and gives callers two checks to make
 * before they queue an event operation.
 */
#include "events/EventOperations.h"

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "events/EventErase.h"
#include "events/EventRead.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"

namespace lumtar {

void install_event_operations(Komunikacja& worker, EventSink& sink)
{
    worker.set_operation(op::kReadEvents, [&sink](OperationContext& context) { return read_events(context, sink); });
    worker.set_operation(op::kClearEvents, [&sink](OperationContext& context) { return erase_events(context, sink); });
}

bool event_log_available(int model_code)
{
    // The answer comes from the model table's limited flag, not from the code value itself.
    return !model_info(model_code).limited;
}

bool queue_event_erase(WorkerView& worker, LinkObserver& observer)
{
    if (worker.data_call_mode()) {
        observer.status(0, Message::key(ids::kNotAvailable));
        return false;
    }
    // The result of enqueue is returned as it is, so a refused enqueue also reports that nothing
    // was queued.
    return worker.enqueue(op::kClearEvents);
}

}  // namespace lumtar
