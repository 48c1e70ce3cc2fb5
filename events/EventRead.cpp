#include "events/EventRead.h"

#include <array>
#include <string>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "events/EventLog.h"
#include "events/EventSink.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kAcknowledgementMs = 2500;
constexpr std::uint32_t kCountMs = 2000;
constexpr std::uint32_t kRecordMs = 3000;
constexpr unsigned kMostLongRecords = 1000;
constexpr int kFailureLimit = 3;
constexpr int kLongRecordRows = 1000;

// The read watchdog runs from the module's acknowledgement until stop(), or the read's end.
class ReadWatchdog {
public:
    explicit ReadWatchdog(EventSink& sink) : sink_(sink) { sink_.read_watchdog(true); }
    ~ReadWatchdog() { stop(); }
    ReadWatchdog(const ReadWatchdog&) = delete;
    ReadWatchdog& operator=(const ReadWatchdog&) = delete;

    void stop()
    {
        if (running_)
            sink_.read_watchdog(false);
        running_ = false;
    }

private:
    EventSink& sink_;
    bool running_ = true;
};

// While long records come the link timer pauses; it runs again and the gauge goes away however
// the read ends, so that an ended read does not leave the link unwatched for the session.
class LinkTimerPause {
public:
    LinkTimerPause(EventSink& sink, LinkObserver& observer) : sink_(sink), observer_(observer)
    {
        sink_.link_timer(false);
    }
    ~LinkTimerPause()
    {
        sink_.link_timer(true);
        observer_.gauge_visible(false);
    }
    LinkTimerPause(const LinkTimerPause&) = delete;
    LinkTimerPause& operator=(const LinkTimerPause&) = delete;

private:
    EventSink& sink_;
    LinkObserver& observer_;
};

bool acknowledged(OperationContext& context)
{
    Primitives& io = context.io;
    io.port().flush();
    io.port().purge();
    io.send('v');
    if (context.data_call())
        io.send('e');
    return io.await_byte('E', kAcknowledgementMs) && io.await_byte('V', kAcknowledgementMs);
}

// The records after the count, with the gauge stepping; the third incomplete one ends them.
EventReadOutcome read_long_records(OperationContext& context, unsigned count, EventLog& log)
{
    log.bytes.assign(count * kLongRecordSize, 0);
    const double step = count == 0 ? 100.0 : 100.0 / count;
    double progress = 0;
    int failures = 0;
    for (unsigned i = 0; i < count; ++i) {
        context.observer.gauge(static_cast<int>(progress));
        progress += step;
        // An incomplete record keeps what arrived of it.
        if (context.io.read_exact(log.bytes.data() + i * kLongRecordSize, kLongRecordSize, kRecordMs))
            continue;
        context.observer.status(0, Message::key(ids::kEventReadError));
        if (++failures == kFailureLimit) {
            context.worker.set_data_call_mode(false);
            return EventReadOutcome::RecordsMissing;
        }
    }
    return EventReadOutcome::Read;
}

EventReadOutcome read_long(OperationContext& context, EventSink& sink, ReadWatchdog& watchdog, EventLog& log)
{
    std::array<std::uint8_t, 2> count_bytes{};
    if (!context.io.read_exact(count_bytes.data(), count_bytes.size(), kCountMs)) {
        watchdog.stop();
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kEventCountMissing));
        return EventReadOutcome::CountMissing;
    }
    const unsigned count = count_bytes[0] | (count_bytes[1] << 8);
    context.observer.status(
        0, Message::key(ids::kEventCount).then_text(std::to_string(count)).then(ids::kEventsReading));
    context.observer.gauge(0);
    context.observer.gauge_visible(true);
    const LinkTimerPause pause(sink, context.observer);
    watchdog.stop();
    if (count > kMostLongRecords)
        return EventReadOutcome::CountRefused;
    return read_long_records(context, count, log);
}

// Records until one with event code 0, or one past the limit; neither is kept. Each block
// read is bounded by the port's time-outs, and a record that does not come reads as code 0.
void read_short(OperationContext& context, EventLog& log)
{
    const auto limit = static_cast<std::size_t>(short_record_limit(context.session.identity));
    log.bytes.assign((limit + 1) * kShortRecordSize, 0);
    std::size_t n = 0;
    for (;;) {
        std::uint8_t* record = log.bytes.data() + n * kShortRecordSize;
        context.io.port().read_block(record, kShortRecordSize);
        ++n;
        if (parse_record({record, kShortRecordSize}, EventRecordForm::Short).code == 0 || n > limit)
            break;
    }
    log.bytes.resize((n - 1) * kShortRecordSize);
}

EventReadOutcome run_read(OperationContext& context, EventSink& sink)
{
    const EventRecordForm form = model_info(context.session.identity.model_code).event_records;
    if (form == EventRecordForm::Long)
        sink.rows_emptied(kLongRecordRows, false);
    if (!acknowledged(context)) {
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kNotAnswering));
        return EventReadOutcome::NotAnswering;
    }
    ReadWatchdog watchdog(sink);
    EventLog log{form, {}};
    if (form == EventRecordForm::Long) {
        const EventReadOutcome outcome = read_long(context, sink, watchdog, log);
        if (outcome != EventReadOutcome::Read)
            return outcome;
    } else {
        read_short(context, log);
    }
    sink.events_read(log);
    watchdog.stop();
    context.observer.status(0, Message::key(ids::kEventsRead).then_text(std::to_string(log.count())));
    return EventReadOutcome::Read;
}

}  // namespace

int short_record_limit(const ModuleIdentity& identity)
{
    return identity.bytes[0] > '1' || identity.bytes[2] > '6' ? 87 : 90;
}

FollowUp read_events(OperationContext& context, EventSink& sink)
{
    const FollowUp next = follow_up(context);
    if (context.data_call())
        context.observer.connection_log(Message::key(ids::kRemoteEventsRead));
    sink.read_ended(run_read(context, sink));
    return next;
}

}  // namespace lumtar
