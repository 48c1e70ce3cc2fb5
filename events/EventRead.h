#pragma once

#include "base/SessionInfo.h"
#include "link/Operations.h"

namespace lumtar {

class EventSink;

// Short records a module sends at most: 87 from firmware above 1.6, else 90.
int short_record_limit(const ModuleIdentity& identity);

// Operation 6: the module's event log, handed to the sink.
FollowUp read_events(OperationContext& context, EventSink& sink);

}  // namespace lumtar
