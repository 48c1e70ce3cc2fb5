#pragma once

namespace lumtar {

class EventSink;
class Komunikacja;
class LinkObserver;
class WorkerView;

// Plugs the event log into a worker: operation 6 (read) and 7 (erase). The sink must outlive
// the worker.
void install_event_operations(Komunikacja& worker, EventSink& sink);

// Whether a module of this model keeps an event log (model 0 does not).
bool event_log_available(int model_code);

// The erase command: over a data call it is not available (status panel 0 says so) and nothing
// is queued; otherwise operation 7 is queued. False when nothing was queued.
bool queue_event_erase(WorkerView& worker, LinkObserver& observer);

}  // namespace lumtar
