/*
 * Tests reading the event log through the event rig. It checks the command sent, the log handed to
 * the sink, the order of sink calls for the watchdog and link timer, the statuses and the gauge
 * values. Cases cover long logs of several sizes, a failure table with and without a data call,
 * incomplete records, a missing count, the short-record limit set by firmware version, and the
 * short log's end at event code zero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EventRig.h"
#include "base/MessageKeys.h"
#include "events/EventRead.h"

namespace lumtar::events_test {
namespace {

using namespace ids;
using Strings = std::vector<std::string>;

// The status shown once the count arrives: the count message, the number, then the reading
// message.
Message count_text(int count)
{
    return Message::key(kEventCount).then_text(std::to_string(count)).then(kEventsReading);
}

Message read_text(int count)
{
    return Message::key(kEventsRead).then_text(std::to_string(count));
}

TEST(EventRead, LongRecordsWithTheGaugeAndTheTimers)
{
    EventRig rig(model(2), sim::generated_events(2, 4));
    rig.open_session();
    rig.run(op::kReadEvents);

    // A long-record model reads with the single command v.
    EXPECT_EQ(rig.commands(), "v");
    EXPECT_EQ(rig.sink.read_outcome, EventReadOutcome::Read);
    ASSERT_EQ(rig.sink.logs.size(), 1u);
    EXPECT_EQ(rig.sink.logs[0].form, EventRecordForm::Long);
    EXPECT_EQ(rig.sink.logs[0].bytes, rig.memory.records());
    EXPECT_EQ(rig.sink.calls, (Strings{"emptied:1000:0", "watchdog:1", "link:0", "watchdog:0", "link:1", "read:4",
                                       "ended"}));
    EXPECT_EQ(rig.observer.statuses, (std::vector<Message>{count_text(4), read_text(4)}));
    // The gauge starts at 0, then moves once per record to index times 100 over the count: 0, 25,
    // 50 and 75 for four records.
    EXPECT_EQ(rig.observer.gauges, (std::vector<int>{0, 0, 25, 50, 75}));
    // The gauge is shown once at the start and hidden once at the end.
    EXPECT_EQ(rig.observer.gauge_shown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.observer.boxes.empty());
}

TEST(EventRead, ZeroEventsShowAndHideTheGauge)
{
    EventRig rig(model(5), {});
    rig.open_session();
    rig.run(op::kReadEvents);

    EXPECT_EQ(rig.sink.read_outcome, EventReadOutcome::Read);
    EXPECT_EQ(rig.observer.statuses, (std::vector<Message>{count_text(0), read_text(0)}));
    // With no records only the starting 0 is set, but the gauge is still shown and hidden.
    EXPECT_EQ(rig.observer.gauges, std::vector<int>{0});
    EXPECT_EQ(rig.observer.gauge_shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.sink.calls.back(), "ended");
    EXPECT_EQ(rig.sink.logs.at(0).count(), 0u);
}

// A thousand records come through whole: more than the module's output buffer holds at once.
TEST(EventRead, AThousandRecords)
{
    EventRig rig(model(3), sim::generated_events(3, 1000));
    rig.open_session();
    rig.run(op::kReadEvents);

    ASSERT_EQ(rig.sink.logs.size(), 1u);
    EXPECT_EQ(rig.sink.logs[0].bytes, rig.memory.records());
    EXPECT_EQ(rig.observer.statuses.back(), read_text(1000));
    // One gauge value per record plus the start; the last is 999 times 100 over 1000, truncated to
    // 99.
    EXPECT_EQ(rig.observer.gauges.size(), 1001u);
    EXPECT_EQ(rig.observer.gauges.back(), 99);
}

// One failure: the faults, whether a data call is active, the expected outcome, the boxes or log
// keys, the error statuses and the sink calls.
struct ReadFailure {
    const char* name;
    sim::EventFaults faults;
    bool data_call;
    EventReadOutcome outcome;
    std::vector<int> boxes;    // box texts, or connection log lines over a data call
    int record_errors;         // IDS_225 shown
    Strings calls;
};

// The failure table of the read. A read that ends early runs the link timer again.
TEST(EventRead, Failures)
{
    sim::EventFaults silent;
    silent.no_acknowledgement = true;
    sim::EventFaults too_many;
    // A claimed count of 1001 is one past the largest one accepted.
    too_many.claimed_count = 1001;
    sim::EventFaults two_incomplete;
    two_incomplete.incomplete_records = 2;
    sim::EventFaults three_incomplete;
    three_incomplete.incomplete_records = 3;
    // Up to two incomplete records still give a read, with an error status for each, and a third
    // makes it RecordsMissing. A refused count ends after the timers ran but before records are
    // handed over, and silence ends before the watchdog starts.
    const std::vector<ReadFailure> cases = {
        {"no acknowledgement", silent, false, EventReadOutcome::NotAnswering, {kNotAnswering}, 0,
         {"emptied:1000:0", "ended"}},
        {"count above 1000", too_many, false, EventReadOutcome::CountRefused, {}, 0,
         {"emptied:1000:0", "watchdog:1", "link:0", "watchdog:0", "link:1", "ended"}},
        {"two incomplete records", two_incomplete, false, EventReadOutcome::Read, {}, 2,
         {"emptied:1000:0", "watchdog:1", "link:0", "watchdog:0", "link:1", "read:6", "ended"}},
        {"three incomplete records", three_incomplete, false, EventReadOutcome::RecordsMissing, {}, 3,
         {"emptied:1000:0", "watchdog:1", "link:0", "watchdog:0", "link:1", "ended"}},
        {"no acknowledgement over a data call", silent, true, EventReadOutcome::NotAnswering,
         {kRemoteEventsRead, kNotAnswering}, 0, {"emptied:1000:0", "ended"}},
        {"three incomplete records over a data call", three_incomplete, true, EventReadOutcome::RecordsMissing,
         {kRemoteEventsRead}, 3, {"emptied:1000:0", "watchdog:1", "link:0", "watchdog:0", "link:1", "ended"}},
    };
    for (const ReadFailure& c : cases) {
        SCOPED_TRACE(c.name);
        EventRig rig(model(2), sim::generated_events(2, 6), c.faults);
        rig.open_session();
        if (c.data_call) {
            // The simulated module plays a remote one: the second command byte is not a goodbye.
            rig.device->inspect([](sim::SimModule& m) { return m.on_command('e', [](std::uint64_t) {}), 0; });
            rig.worker.set_data_call_mode(true);
        }
        rig.worker.enqueue(op::kReadEvents);
        rig.worker.step();  // the idle round takes the read
        rig.worker.step();  // the read

        // Over a data call, a second command e follows the read.
        EXPECT_EQ(rig.commands(), c.data_call ? "ve" : "v");
        EXPECT_EQ(rig.sink.read_outcome, c.outcome);
        EXPECT_EQ(rig.sink.calls, c.calls);
        EXPECT_EQ(c.data_call ? rig.observer.log_keys() : rig.observer.box_texts(), c.boxes);
        EXPECT_EQ(std::ranges::count(rig.observer.status_keys(), kEventReadError), c.record_errors);
        // The read count is shown only after a successful read.
        EXPECT_EQ(rig.observer.shown(kEventsRead), c.outcome == EventReadOutcome::Read);
        // The follow-up is chosen before the read; the third failure leaves data-call mode.
        EXPECT_EQ(rig.worker.current_operation(), c.data_call ? op::kRemoteIdle : op::kIdle);
        EXPECT_EQ(rig.worker.data_call_mode(), c.data_call && c.outcome != EventReadOutcome::RecordsMissing);
        if (c.outcome == EventReadOutcome::CountRefused) {
            EXPECT_EQ(rig.observer.statuses, std::vector<Message>{count_text(1001)});
        }
        if (!rig.observer.gauge_shown.empty()) {
            EXPECT_FALSE(rig.observer.gauge_shown.back());
        }
    }
}

// Two incomplete records are decoded with what arrived of them: half of the first, nothing of
// the second.
TEST(EventRead, IncompleteRecordsKeepWhatArrived)
{
    sim::EventFaults faults;
    faults.incomplete_records = 2;
    const sim::Bytes records = sim::generated_events(2, 6);
    EventRig rig(model(2), records, faults);
    rig.open_session();
    rig.run(op::kReadEvents);

    ASSERT_EQ(rig.sink.logs.size(), 1u);
    // Six ten-byte records are 60 bytes. 45 arrived, which is four whole records and five bytes of
    // the fifth, and the rest reads as zeros.
    sim::Bytes expected(records.begin(), records.begin() + 45);
    expected.resize(60, 0);
    EXPECT_EQ(rig.sink.logs[0].bytes, expected);
}

// The count's two bytes do not come: a failed read, said in a box, nothing decoded.
TEST(EventRead, MissingCountIsAFailedRead)
{
    EventRig rig(model(2), sim::generated_events(2, 3));
    rig.device->inspect([](sim::SimModule& m) {
        return m.on_command('v', [&m](std::uint64_t now) { m.acknowledge('E', {'V', 3}, now); }), 0;
    });
    rig.open_session();
    rig.run(op::kReadEvents);

    EXPECT_EQ(rig.sink.read_outcome, EventReadOutcome::CountMissing);
    // Without the count, the watchdog starts and stops but the link timer is never paused, and no
    // status or gauge appears.
    EXPECT_EQ(rig.sink.calls, (Strings{"emptied:1000:0", "watchdog:1", "watchdog:0", "ended"}));
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kEventCountMissing});
    EXPECT_TRUE(rig.observer.statuses.empty());
    EXPECT_TRUE(rig.observer.gauge_shown.empty());
}

struct ShortCase {
    const char* version;
    int limit;
};

// 95 records: the firmware's version decides whether 90 or 87 of them are kept.
TEST(EventRead, ShortRecordLimit)
{
    // Versions 1.50 and 1.63 keep 90 records; 1.70 and 2.10 keep 87.
    const std::vector<ShortCase> cases = {{"1.63", 90}, {"1.50", 90}, {"2.10", 87}, {"1.70", 87}};
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.version);
        const sim::Bytes records = sim::generated_events(1, 95);
        EventRig rig(model(1, c.version), records);
        rig.open_session();
        rig.run(op::kReadEvents);

        EXPECT_EQ(short_record_limit(rig.worker.session().identity), c.limit);
        ASSERT_EQ(rig.sink.logs.size(), 1u);
        EXPECT_EQ(rig.sink.logs[0].form, EventRecordForm::Short);
        // Short records are five bytes, so the log is the first 5 times limit bytes: 450 for 90,
        // 435 for 87.
        EXPECT_EQ(rig.sink.logs[0].bytes, sim::Bytes(records.begin(), records.begin() + 5 * c.limit));
        EXPECT_EQ(rig.observer.statuses, std::vector<Message>{read_text(c.limit)});
        // The watchdog runs until the records are handed over; the link timer never pauses.
        EXPECT_EQ(rig.sink.calls, (Strings{"watchdog:1", "read:" + std::to_string(c.limit), "watchdog:0", "ended"}));
        // Short records move no gauge.
        EXPECT_TRUE(rig.observer.gauges.empty());
    }
}

TEST(EventRead, ShortLogEndsAtEventCodeZero)
{
    sim::Bytes records = sim::generated_events(1, 5);
    records[2 * 5 + 1] = 0xC0;  // the third record's code is 0 under its ignored bits
    EventRig rig(model(1), records);
    rig.open_session();
    rig.run(op::kReadEvents);
    ASSERT_EQ(rig.sink.logs.size(), 1u);
    // Reading stops before the record with code 0, so only the first two are kept.
    EXPECT_EQ(rig.sink.logs[0].count(), 2u);

    sim::Bytes empty_first = sim::generated_events(1, 3);
    // A zero code in the first record leaves an empty log, which is still reported as read.
    empty_first[1] = 0;
    EventRig first(model(1), empty_first);
    first.open_session();
    first.run(op::kReadEvents);
    ASSERT_EQ(first.sink.logs.size(), 1u);
    EXPECT_EQ(first.sink.logs[0].count(), 0u);
    EXPECT_EQ(first.observer.statuses, std::vector<Message>{read_text(0)});
}

}  // namespace
}  // namespace lumtar::events_test
