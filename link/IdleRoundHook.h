#pragma once

namespace lumtar {

class Primitives;
struct SessionInfo;

// What the worker's idle round hands to the live-status readers. The round itself (the poll,
// the silence count, the pauses, when the GSM status is due) is the worker's; what the module
// sends after answering, and the polls of the attached units, are read here.
class IdleRoundHook {
public:
    virtual ~IdleRoundHook() = default;

    // Right after the module answered the poll: its status message follows at once and must be
    // read whole, or its bytes would be taken for the next answer.
    virtual void poll_answered(Primitives& io, const SessionInfo& session) = 0;
    // At the end of an answered round: the units fitted to the module answer their own polls.
    virtual void poll_units(Primitives& io, const SessionInfo& session) = 0;
};

}  // namespace lumtar
