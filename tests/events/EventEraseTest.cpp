/*
 * Tests the event-log erase through the event rig. A worker runs the clear-events operation
 * against a simulated module whose event memory can be made silent or made to never finish. Each
 * case checks the command sent, the outcome handed to the sink, statuses, boxes, gauge values and
 * the records left. Refusal during a data call and which models keep a log are covered too.
 */
#include <gtest/gtest.h>

#include "EventRig.h"
#include "base/MessageKeys.h"

namespace lumtar::events_test {
namespace {

using namespace ids;
using Strings = std::vector<std::string>;

struct EraseCase {
    const char* name;
    int model;
    sim::EventFaults faults;
    bool answers_o;
    EventEraseOutcome outcome;
    std::vector<int> statuses;
    std::vector<int> boxes;
    std::vector<int> gauges;
    Strings calls;
    std::size_t records_left;
};

// The erase and its failure table, for both record forms.
TEST(EventErase, OutcomesAndReports)
{
    sim::EventFaults none;
    sim::EventFaults silent;
    silent.no_acknowledgement = true;
    sim::EventFaults silent_erase;
    silent_erase.silent_erase = true;
    // Only long-record erases report progress; these twelve values are what the observer's gauge
    // records over a full erase.
    const std::vector<int> progress = {0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99};
    // Long records empty rows up to 100, stop the watchdog, then empty rows up to 1000 before
    // ending. Short records only empty the first 100.
    const Strings long_calls = {"emptied:100:1", "watchdog:0", "emptied:1000:1", "ended"};
    // A refused erase leaves all 7 records and shows only a box. A module that goes silent after
    // accepting leaves them too, with an aborted status in the long form only. Accepting with O
    // counts as an ordinary acceptance.
    const std::vector<EraseCase> cases = {
        {"long records", 2, none, false, EventEraseOutcome::Erased, {kErasing, kEventsErased}, {}, progress,
         long_calls, 0},
        {"long records accepted with O", 5, none, true, EventEraseOutcome::Erased, {kErasing, kEventsErased}, {},
         progress, long_calls, 0},
        {"short records", 1, none, false, EventEraseOutcome::Erased, {kErasing, kEventsErased}, {}, {},
         {"emptied:100:1", "ended"}, 0},
        {"not accepted", 2, silent, false, EventEraseOutcome::NotAccepted, {}, {kNotAnswering}, {}, {"ended"}, 7},
        {"silent after accepting, long records", 2, silent_erase, false, EventEraseOutcome::EndMarkMissing,
         {kErasing, kErasingAborted, kErasingFailed}, {}, {0}, long_calls, 7},
        {"silent after accepting, short records", 1, silent_erase, false, EventEraseOutcome::EndMarkMissing,
         {kErasing, kErasingFailed}, {}, {}, {"emptied:100:1", "ended"}, 7},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventRig rig(model(c.model), sim::generated_events(c.model, 7), c.faults);
        rig.memory.erase_answers_o = c.answers_o;
        rig.open_session();
        rig.run(op::kClearEvents);

        EXPECT_EQ(rig.commands(), "c");
        EXPECT_EQ(rig.sink.erase_outcome, c.outcome);
        EXPECT_EQ(rig.observer.status_keys(), c.statuses);
        EXPECT_EQ(rig.observer.box_texts(), c.boxes);
        EXPECT_EQ(rig.observer.gauges, c.gauges);
        EXPECT_EQ(rig.sink.calls, c.calls);
        EXPECT_EQ(rig.memory.count(), c.records_left);
        // Whenever a gauge was shown, it must end hidden, whatever the outcome.
        if (!rig.observer.gauge_shown.empty()) {
            EXPECT_FALSE(rig.observer.gauge_shown.back());
        }
    }
}

// A module that accepts the erase and then keeps reporting progress it never finishes is
// followed for 10000 reports; a value no module sends ends the following at once.
TEST(EventErase, ProgressThatNeverFinishesIsLeft)
{
    for (const std::uint16_t value : {500, 1000}) {
        SCOPED_TRACE(value);
        EventRig rig(model(2), {});
        rig.device->inspect([value](sim::SimModule& m) {
            // The module acknowledges the erase with 0x0D and then 10050 equal two-byte values,
            // low byte first. The comma expression makes the lambda return 0.
            return m.on_command('c', [&m, value](std::uint64_t now) {
                sim::Bytes reply{0x0D};
                for (int i = 0; i < 10'050; ++i)
                    reply.insert(reply.end(), {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
                m.acknowledge('K', reply, now);
            }), 0;
        });
        rig.open_session();
        rig.run(op::kClearEvents);

        EXPECT_EQ(rig.observer.status_keys(), (std::vector<int>{kErasing, kErasingAborted, kErasingFailed}));
        EXPECT_EQ(rig.sink.erase_outcome, EventEraseOutcome::EndMarkMissing);
        // Value 500 gives the starting gauge plus 10000 reports, 10001 in all, before the
        // following stops. Value 1000 leaves only the first.
        EXPECT_EQ(rig.observer.gauges.size(), value < 1000 ? 10'001u : 1u);
    }
}

TEST(EventErase, NotAvailableOverADataCall)
{
    EventRig rig(model(2), {});
    rig.open_session();
    rig.worker.set_data_call_mode(true);
    // In data-call mode the erase is refused before anything is queued, and the only status is
    // kNotAvailable.
    EXPECT_FALSE(queue_event_erase(rig.worker, rig.observer));
    EXPECT_TRUE(rig.worker.queue().empty());
    EXPECT_EQ(rig.observer.status_keys(), std::vector<int>{kNotAvailable});

    rig.worker.set_data_call_mode(false);
    EXPECT_TRUE(queue_event_erase(rig.worker, rig.observer));
    // Once data-call mode ends, the erase is queued as the clear-events operation with no
    // arguments.
    EXPECT_EQ(rig.worker.queue().dequeue(), (QueuedOperation{op::kClearEvents, {}}));
}

TEST(EventErase, EveryModelButTheFirstKeepsAnEventLog)
{
    for (int code = 0; code < kModelCount; ++code)
        EXPECT_EQ(event_log_available(code), code != 0) << "model " << code;
}

}  // namespace
}  // namespace lumtar::events_test
