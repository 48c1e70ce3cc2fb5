#pragma once

#include "link/Operations.h"

namespace lumtar {

class EventSink;

// Operation 7: the module erases its event log, with progress from long-record modules.
FollowUp erase_events(OperationContext& context, EventSink& sink);

}  // namespace lumtar
