#include "link/OperationTable.h"

#include "link/LinkObserver.h"
#include "link/Primitives.h"
#include "link/SessionInfo.h"
#include "status/GsmStatus.h"

namespace lumtar {

namespace {

constexpr int kNotAnswering = 190;  // "Module is not answering....."
constexpr std::uint32_t kGsmStatusTimeoutMs = 3000;

FollowUp gsm_status(OperationContext& context)
{
    context.io.send('p');
    if (!context.io.await_byte('P', kGsmStatusTimeoutMs)) {
        context.observer.status(0, Message::key(kNotAnswering));
        return follow_up(context);
    }
    context.observer.gsm_status(read_gsm_status(context.io, context.session.identity.model_code));
    return follow_up(context);
}

FollowUp end_byte(OperationContext& context)
{
    context.io.send('e');
    return follow_up(context);
}

}  // namespace

OperationTable::OperationTable()
{
    handlers_[op::kGsmStatus] = gsm_status;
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
        handler = handlers_[code];
    }
    // Codes 8, 9, 14 and 16, and every entry not filled in yet, do nothing.
    return handler ? handler(context) : follow_up(context);
}

}  // namespace lumtar
