/*
 * Both routing the outcome and choosing the idle code depend on the worker's data-call flag at the
 * moment of the call.
 */
#include "link/Operations.h"

#include "link/LinkObserver.h"

namespace lumtar {

void OperationContext::report(BoxKind kind, const Message& title, const Message& text) const
{
    if (data_call())
        observer.connection_log(text);
    else
        observer.message_box(kind, title, text);
}

FollowUp follow_up(const OperationContext& context)
{
    return {context.data_call() ? op::kRemoteIdle : op::kIdle, true};
}

}  // namespace lumtar
