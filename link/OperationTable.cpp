/*
 * Maps operation codes to handlers behind a mutex. The constructor fills only the end-of-session
 * entry, set() fills the others, and run() calls the handler or falls back to the usual follow-up.
 */
#include "link/OperationTable.h"

#include "link/Primitives.h"

namespace lumtar {

namespace {

FollowUp end_byte(OperationContext& context)
{
    context.io.send('e');
    return follow_up(context);
}

}  // namespace

OperationTable::OperationTable()
{
    handlers_[op::kEndByte] = end_byte;
}

void OperationTable::set(int code, OperationHandler handler)
{
    if (code < 0 || code >= op::kCount)
        return;
    std::lock_guard lock(mutex_);
    handlers_[code] = std::move(handler);
}

FollowUp OperationTable::run(int code, OperationContext& context) const
{
    OperationHandler handler;
    if (code >= 0 && code < op::kCount) {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so the lock is released before the handler's exchange with the
        // module begins.
        handler = handlers_[code];
    }
    // Codes 8, 9, 14 and 16, and every entry not filled in yet, do nothing.
    return handler ? handler(context) : follow_up(context);
}

}  // namespace lumtar
