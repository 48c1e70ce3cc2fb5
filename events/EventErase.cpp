#include "events/EventErase.h"

#include <array>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "events/EventSink.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

constexpr int kFirstRows = 100;
constexpr int kLongRecordRows = 1000;
constexpr unsigned kFinished = 999;
// A module reports its progress a few times; one that never finishes is not followed for ever.
constexpr int kMostProgressReports = 10'000;
constexpr int kEndMarkRounds = 250;
constexpr std::uint32_t kEndMarkPauseMs = 10;

// "K", or any byte and then "O".
bool accepted(TCommPort& port)
{
    return port.read_byte() == 'K' || port.read_byte() == 'O';
}

// Progress values 0..999, least significant byte first, until 999. A report that breaks off,
// or a value no module sends, ends the following.
void follow_progress(OperationContext& context)
{
    for (int report = 0; report < kMostProgressReports; ++report) {
        std::array<std::uint8_t, 2> value_bytes{};
        if (context.io.port().read_block(value_bytes.data(), value_bytes.size()) < value_bytes.size())
            break;
        const unsigned value = value_bytes[0] | (value_bytes[1] << 8);
        if (value > kFinished)
            break;
        context.observer.gauge(static_cast<int>(value / 10));
        if (value == kFinished)
            return;
    }
    context.observer.status(0, Message::key(ids::kErasingAborted));
}

bool end_mark(Primitives& io)
{
    for (int round = 0; round < kEndMarkRounds; ++round) {
        if (io.port().read_byte() == 'E')
            return true;
        io.pumped_wait(kEndMarkPauseMs);
    }
    return false;
}

EventEraseOutcome run_erase(OperationContext& context, EventSink& sink)
{
    TCommPort& port = context.io.port();
    port.flush();
    port.purge();
    context.io.send('c');
    if (!accepted(port)) {
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kNotAnswering));
        return EventEraseOutcome::NotAccepted;
    }
    port.read_byte();  // follows the acceptance; its meaning is not known
    sink.rows_emptied(kFirstRows, true);
    context.observer.status(0, Message::key(ids::kErasing));
    if (model_info(context.session.identity.model_code).event_records == EventRecordForm::Long) {
        sink.read_watchdog(false);
        context.observer.gauge(0);
        context.observer.gauge_visible(true);
        sink.rows_emptied(kLongRecordRows, true);
        follow_progress(context);
    }
    context.observer.gauge_visible(false);
    if (!end_mark(context.io)) {
        context.observer.status(0, Message::key(ids::kErasingFailed));
        return EventEraseOutcome::EndMarkMissing;
    }
    context.observer.status(0, Message::key(ids::kEventsErased));
    return EventEraseOutcome::Erased;
}

}  // namespace

FollowUp erase_events(OperationContext& context, EventSink& sink)
{
    sink.erase_ended(run_erase(context, sink));
    return {op::kIdle, true};
}

}  // namespace lumtar
