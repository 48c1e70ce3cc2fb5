#include "link/Operations.h"

#include "link/Komunikacja.h"

namespace lumtar {

FollowUp follow_up(const OperationContext& context)
{
    return {context.worker.data_call_mode() ? op::kRemoteIdle : op::kIdle, true};
}

}  // namespace lumtar
