#pragma once

#include <array>
#include <mutex>

#include "link/Operations.h"

namespace lumtar {

// The worker's operation table: one handler per operation code. The worker fills the entry
// that belongs to the link itself (the end-of-session byte); the operation families plug in
// their own (status, configuration, events, direct commands, picture, modem, firmware). An
// entry nobody filled does nothing and follows up as usual.
class OperationTable {
public:
    OperationTable();

    // Codes outside 0..24 are ignored.
    void set(int code, OperationHandler handler);
    FollowUp run(int code, OperationContext& context) const;

private:
    mutable std::mutex mutex_;
    std::array<OperationHandler, op::kCount> handlers_;
};

}  // namespace lumtar
