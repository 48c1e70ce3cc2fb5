/*
 * Tests of the Komunikacja worker, run through WorkerBench against the simulated module in virtual
 * time. They cover queue order and capacity, requests dropped while no session stands, the
 * firmware update that leaves the session, waiting and cable messages, silence counting, GSM
 * status timing, unit polling, error reporting and the stop. Most tests drive the worker by hand
 * on the test thread with step, wait_round, run_session or run. A Watchdog requests a stop after a
 * real-time bound, so a session that never ends fails the test instead of hanging it. Results are
 * read from the RecordingObserver snapshot and from the worker's queue, current operation and
 * silence counter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "WorkerBench.h"
#include "support/Watchdog.h"

namespace lumtar::worker_test {
namespace {

// Message keys the worker shows; the tests compare the observer's recorded statuses and boxes
// against them by key.
constexpr int kWaitingForModule = 19;
constexpr int kSerialPortError = 3;
constexpr int kErrorTitle = 4;
constexpr int kCableProblem = 161;
constexpr int kUnexpectedFailure = 910;
constexpr int kDeviceIoError = 974;

// The operations a test plugs in record the order in which they ran.
OperationHandler recorder(std::vector<int>& order, int code)
{
    // The vector is captured by reference and filled on whichever thread runs the operation.
    // Returning follow_up(context) lets the worker choose its next step as it would after any
    // operation, so recording changes nothing about the order.
    return [&order, code](OperationContext& context) {
        order.push_back(code);
        return follow_up(context);
    };
}

// Both codes are queued only after the session is open; a request made earlier is dropped, as the
// next-but-one test shows.
TEST(Worker, ReadThenWriteQueuedWhileIdleRunInOrderThenIdlingResumes)
{
    WorkerBench bench;
    std::vector<int> ran;
    bench.worker.set_operation(op::kReadConfig, recorder(ran, op::kReadConfig));
    bench.worker.set_operation(op::kWriteConfig, recorder(ran, op::kWriteConfig));
    bench.open_session();
    ASSERT_TRUE(bench.worker.session_active());

    bench.worker.enqueue(op::kReadConfig);
    bench.worker.enqueue(op::kWriteConfig);
    std::vector<int> current;
    // Five steps: each takes at most one queued code, and the steps that take none run an idle
    // round, which accounts for the three polls expected below.
    for (int i = 0; i < 5; ++i) {
        bench.worker.step();
        current.push_back(bench.worker.current_operation());
    }
    // The idle round finishes; the read's follow-up 0 waits behind the write.
    EXPECT_EQ(ran, (std::vector<int>{op::kReadConfig, op::kWriteConfig}));
    // Once both queued codes have run, current_operation stays at the same value for the last
    // three steps, and the queue is left empty.
    EXPECT_EQ(current, (std::vector<int>{2, 3, 0, 0, 0}));
    EXPECT_TRUE(bench.worker.queue().empty());
    EXPECT_EQ(bench.observer.snapshot().polls.size(), 3u);
}

// The queue holds ten entries: the eleventh enqueue returns false and is not stored.
TEST(Worker, ElevenRequestsKeepTen)
{
    WorkerBench bench;
    std::vector<int> ran;
    bench.worker.set_operation(op::kSetTime, recorder(ran, op::kSetTime));
    bench.open_session();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(bench.worker.enqueue(op::kSetTime));
    EXPECT_FALSE(bench.worker.enqueue(op::kSetTime));
    // Thirty steps leave room for idle rounds between the ten operations; exactly ten runs show
    // that the refused request never ran.
    for (int i = 0; i < 30; ++i)
        bench.worker.step();
    EXPECT_EQ(ran.size(), 10u);
}

// The read is queued before any session exists, so opening the session discards it and leaves
// current_operation at op::kIdle.
TEST(Worker, QueuedCodeWithoutModuleIsDroppedAndTheSessionStartsIdle)
{
    WorkerBench bench;
    std::vector<int> ran;
    bench.worker.set_operation(op::kReadConfig, recorder(ran, op::kReadConfig));
    bench.worker.enqueue(op::kReadConfig);
    bench.open_session();
    EXPECT_EQ(bench.worker.current_operation(), op::kIdle);
    EXPECT_TRUE(bench.worker.queue().empty());
    for (int i = 0; i < 5; ++i)
        bench.worker.step();
    EXPECT_TRUE(ran.empty());
    // One poll per step shows that all five steps were idle rounds.
    EXPECT_EQ(bench.observer.snapshot().polls.size(), 5u);
}

// The firmware update is taken by a single step, which makes session_continues false. It runs only
// after finish_session, from the next wait_round.
TEST(Worker, FirmwareUpdateEndsTheSessionAndRunsFromTheWaitLoop)
{
    WorkerBench bench;
    std::vector<int> ran;
    bench.worker.set_operation(op::kFirmwareUpdate, recorder(ran, op::kFirmwareUpdate));
    bench.worker.set_operation(op::kReadEvents, recorder(ran, op::kReadEvents));
    bench.open_session();
    bench.worker.enqueue(op::kFirmwareUpdate);
    bench.worker.enqueue(op::kReadEvents);
    bench.worker.step();
    EXPECT_FALSE(bench.worker.session_continues());
    bench.worker.finish_session();
    EXPECT_TRUE(ran.empty());  // not inside the session
    bench.worker.wait_round();
    EXPECT_EQ(ran, (std::vector<int>{op::kFirmwareUpdate}));
    bench.worker.wait_round();  // the events read queued behind it is dropped
    EXPECT_EQ(ran, (std::vector<int>{op::kFirmwareUpdate}));
    EXPECT_TRUE(bench.worker.queue().empty());
}

// With announce_period_ms set to 0 no round yields an identity. Each round still reports the
// waiting status, with the gauge hidden, and advances the virtual clock: three rounds reach at
// least 300 ms.
TEST(Worker, WaitingStateIsShownEveryRound)
{
    sim::SimOptions silent;
    silent.announce_period_ms = 0;
    WorkerBench bench(silent);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bench.worker.wait_round());
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.waiting, 3);
    EXPECT_EQ(first_keys(record.statuses), (std::vector<int>{kWaitingForModule, kWaitingForModule, kWaitingForModule}));
    EXPECT_EQ(record.gauge_shown, (std::vector<bool>{false, false, false}));
    EXPECT_GE(bench.clock.now_ms(), 300u);
}

TEST(Worker, ModuleThatDoesNotHearTheReplyGivesTheCableMessage)
{
    // Both announcement line endings must lead to the same outcome.
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "announced with CR LF" : "announced with CR");
        sim::SimOptions deaf;
        deaf.deaf = true;
        deaf.announce_crlf = crlf;
        WorkerBench bench(deaf);
        // connect gives up after its 600 rounds because the module never takes the reply, so no
        // session opens.
        EXPECT_FALSE(bench.connect());
        const auto record = bench.observer.snapshot();
        // Hundreds of rounds, one box: a window must not stack one per round.
        EXPECT_GT(record.waiting, 100);
        ASSERT_EQ(record.boxes.size(), 1u);
        EXPECT_EQ(record.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(record.boxes[0].title, Message::key(kErrorTitle));
        EXPECT_EQ(record.boxes[0].text, Message::key(kCableProblem));
        // The silence counter is left at its limit once the module has gone unanswered that long.
        EXPECT_EQ(bench.worker.silence(), Komunikacja::kSilenceLimit);
        EXPECT_EQ(record.opened.size(), 0u);
    }
}

// A model 5 module with the power-supply variant, a power-supply unit and extensions 0 and 2. Its
// announced identity and units must reach SessionInfo unchanged, whether the announcement ends in
// CR or CR LF.
TEST(Worker, SessionRunsAsTheModelAnnouncedWithEitherLineEnd)
{
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "announced with CR LF" : "announced with CR");
        sim::SimOptions options;
        options.model = 5;
        options.ps_variant = true;
        options.power_supply_unit = true;
        options.extensions = {true, false, true};
        options.announce_crlf = crlf;
        WorkerBench bench(options);
        bench.open_session();
        bench.worker.step();

        const auto record = bench.observer.snapshot();
        ASSERT_EQ(record.opened.size(), 1u);
        const SessionInfo& info = record.opened[0];
        EXPECT_EQ(info.identity.model_code, 5);
        EXPECT_EQ(info.identity.version, "3.71");
        EXPECT_TRUE(info.ps_variant);
        ASSERT_TRUE(info.power_supply.has_value());
        EXPECT_TRUE(info.power_supply->connected());
        EXPECT_TRUE(info.extensions[0].present());
        EXPECT_FALSE(info.extensions[1].present());
        EXPECT_TRUE(info.extensions[2].present());
        // Descriptors read in step: the first idle poll is answered.
        EXPECT_EQ(record.polls.size(), 1u);
        EXPECT_TRUE(bench.worker.session_active());
    }
}

TEST(Worker, SilenceCounterEndsTheSessionOnlyAtTheFifthUnansweredPoll)
{
    struct Case {
        std::uint32_t unanswered;  // polls 2.. that go unanswered after the first answered one
        bool survives;
    };
    // answered(n) answers poll 1 and every poll above 1 + unanswered. With 4, polls 2 to 5 go
    // unanswered and poll 6 is answered; with 5, polls 2 to 6 go unanswered.
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        WorkerBench bench;
        bench.open_session();
        bench.script_polls([c](std::uint32_t n) { return n == 1 || n > 1 + c.unanswered; });
        bench.worker.step();
        // The first step's poll is answered, so the counter starts from 0.
        ASSERT_EQ(bench.worker.silence(), 0);
        for (std::uint32_t i = 1; i <= c.unanswered; ++i) {
            bench.worker.step();
            EXPECT_EQ(bench.worker.silence(), static_cast<int>(i));
        }
        EXPECT_EQ(bench.worker.session_continues(), c.survives) << c.unanswered;
        if (c.survives) {
            // The next poll is answered, and that answer resets the counter to 0.
            bench.worker.step();
            EXPECT_EQ(bench.worker.silence(), 0);
            EXPECT_TRUE(bench.worker.session_continues());
        }
    }
}

TEST(Worker, SilentModuleEndsTheSessionWithoutAMessage)
{
    sim::SimOptions options;
    // The module answers three polls, then stays silent.
    options.silent_after = 3;
    WorkerBench bench(options);
    const auto identity = bench.connect();
    ASSERT_TRUE(identity);
    const test::Watchdog watchdog(std::chrono::seconds(10), [&] { bench.worker.request_stop(); });
    // run_session returns false here, but true after the serial error in a later test. No box is
    // shown, and the watchdog must not have fired.
    EXPECT_FALSE(bench.worker.run_session(*identity));
    EXPECT_FALSE(watchdog.expired()) << "the session went on until the watchdog stopped it";
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.polls.size(), 3u);
    EXPECT_EQ(record.sessions_ended, 1);
    EXPECT_TRUE(record.boxes.empty());
    EXPECT_FALSE(bench.worker.session_active());
}

// The GSM status comes after the 20th, 39th and 58th answered polls: 20 first, then every 19. The
// 62 steps reach the third.
TEST(Worker, GsmStatusAfterTwentyAnsweredRoundsThenEveryNineteen)
{
    WorkerBench bench;  // model 2
    bench.open_session();
    for (int i = 0; i < 62; ++i)
        bench.worker.step();
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.gsm_after_polls, (std::vector<std::size_t>{20, 39, 58}));
    ASSERT_FALSE(record.gsm.empty());
    EXPECT_TRUE(record.gsm[0].logged_in);
    EXPECT_EQ(record.gsm[0].operator_name, "Plus GSM");
}

// Sixty steps give sixty polls, yet the worker sends the module no 'p' command and records no GSM
// status.
TEST(Worker, NoGsmStatusForModelZero)
{
    sim::SimOptions options;
    options.model = 0;
    options.version = "2.50";
    WorkerBench bench(options);
    bench.open_session();
    for (int i = 0; i < 60; ++i)
        bench.worker.step();
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.polls.size(), 60u);
    EXPECT_TRUE(record.gsm.empty());
    const auto& sent = bench.module.received();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 'p'), 0);
}

// Nineteen steps leave the GSM status due on the next answered round. The code queued now takes
// that step instead.
TEST(Worker, QueuedCodeTakesPrecedenceOverTheGsmStatusDue)
{
    WorkerBench bench;
    std::vector<int> ran;
    bench.worker.set_operation(op::kSetTime, recorder(ran, op::kSetTime));
    bench.open_session();
    for (int i = 0; i < 19; ++i)
        bench.worker.step();
    bench.worker.enqueue(op::kSetTime);
    bench.worker.step();  // the twentieth answered round
    EXPECT_EQ(bench.worker.current_operation(), op::kSetTime);
    for (int i = 0; i < 5; ++i)
        bench.worker.step();
    EXPECT_EQ(ran.size(), 1u);
    // Even five steps later no GSM status has been recorded.
    EXPECT_TRUE(bench.observer.snapshot().gsm.empty());
}

// Each of the four rounds is followed by one power-supply, one camera and one keypad record.
TEST(Worker, AttachedUnitsArePolledAfterEveryAnsweredRound)
{
    sim::SimOptions options;
    options.model = 5;
    options.power_supply_unit = true;
    options.extensions = {true, true, false};
    WorkerBench bench(options);
    bench.open_session();
    for (int i = 0; i < 4; ++i)
        bench.worker.step();
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.polls.size(), 4u);
    EXPECT_EQ(record.polls[0].input_count, 12);
    EXPECT_TRUE(record.polls.back().complete);
    EXPECT_EQ(record.power_supply.size(), 4u);
    EXPECT_EQ(record.power_supply.back().link, PowerSupplyStatus::Link::Active);
    EXPECT_EQ(record.camera, 4);
    EXPECT_EQ(record.keypad, 4);
}

TEST(Worker, SerialErrorInsideAnOperationEndsTheSessionAndTheWorkerWaitsAgain)
{
    WorkerBench bench;
    // ECommError(10, 5) is thrown from inside the operation, so the error surfaces inside
    // run_session and not at the queue.
    bench.worker.set_operation(op::kRestartCodes, [](OperationContext&) -> FollowUp { throw ECommError(10, 5); });
    const auto identity = bench.connect();
    ASSERT_TRUE(identity);
    bench.worker.enqueue(op::kRestartCodes);
    {
        const test::Watchdog watchdog(std::chrono::seconds(10), [&] { bench.worker.request_stop(); });
        EXPECT_TRUE(bench.worker.run_session(*identity));
        ASSERT_FALSE(watchdog.expired()) << "the session went on until the watchdog stopped it";
    }
    auto record = bench.observer.snapshot();
    ASSERT_EQ(record.boxes.size(), 1u);
    EXPECT_EQ(record.boxes[0].title, Message::key(kErrorTitle));
    // A line that fails with an input/output error (5) is told why after the fixed text.
    EXPECT_EQ(record.boxes[0].text,
              Message::key(kSerialPortError).then_text(ECommError(10, 5).describe()).then_text("\n").then(kDeviceIoError));
    EXPECT_EQ(record.sessions_ended, 1);
    EXPECT_FALSE(bench.worker.session_active());

    // Back to waiting: the module, left without polls, announces itself again.
    EXPECT_TRUE(bench.connect());
    EXPECT_EQ(bench.observer.snapshot().statuses.back(), Message::key(kWaitingForModule));
}

// Any failure an operation cannot handle is told, the session ends and the worker waits again:
// a plain exception and one of no standard kind alike.
TEST(Worker, UnexpectedFailureInsideAnOperationIsToldAndTheWorkerGoesOn)
{
    // One failure derives from std::exception and one is a plain int. Only the first has text to
    // append after the key.
    const std::function<FollowUp(OperationContext&)> failures[] = {
        [](OperationContext&) -> FollowUp { throw std::runtime_error("table out of range"); },
        [](OperationContext&) -> FollowUp { throw 42; },
    };
    const Message expected[] = {Message::key(kUnexpectedFailure).then_text("table out of range"),
                                Message::key(kUnexpectedFailure)};
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        WorkerBench bench;
        bench.worker.set_operation(op::kRestartCodes, failures[i]);
        const auto identity = bench.connect();
        ASSERT_TRUE(identity);
        bench.worker.enqueue(op::kRestartCodes);
        {
            const test::Watchdog watchdog(std::chrono::seconds(10), [&] { bench.worker.request_stop(); });
            // The return value is not checked here; the box, the ended session and the reconnect
            // are what must hold.
            bench.worker.run_session(*identity);
            ASSERT_FALSE(watchdog.expired()) << "the session went on until the watchdog stopped it";
        }
        const auto record = bench.observer.snapshot();
        ASSERT_EQ(record.boxes.size(), 1u);
        EXPECT_EQ(record.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(record.boxes[0].text, expected[i]);
        EXPECT_EQ(record.sessions_ended, 1);
        EXPECT_TRUE(bench.connect());
    }
}

// The window's link timer runs from the middle of the opening on: the session is active by the
// time the opening is announced, before the phone firmware exchange.
TEST(Worker, SessionIsActiveWhenItsOpeningIsAnnounced)
{
    WorkerBench bench;
    bool active_when_opened = false;
    // session_active is read inside the observer's callback, so the state seen is the one at the
    // moment of the announcement.
    bench.observer.on_opened = [&](const SessionInfo&) { active_when_opened = bench.worker.session_active(); };
    bench.open_session();
    EXPECT_TRUE(active_when_opened);
    EXPECT_TRUE(bench.worker.session_active());
}

TEST(Worker, LineThatDropsMidSessionIsReportedOnce)
{
    sim::SimOptions options;
    // The line drops after two polls.
    options.disconnect_after = 2;
    WorkerBench bench(options);
    // The whole life on this thread; the stop comes once the worker has waited a while.
    bench.observer.on_waiting = [&](int rounds) {
        if (rounds == 20)
            bench.worker.request_stop();
    };
    const test::Watchdog watchdog(std::chrono::seconds(10), [&] { bench.worker.request_stop(); });
    bench.worker.run();
    EXPECT_FALSE(watchdog.expired()) << "stopped by the watchdog";
    const auto record = bench.observer.snapshot();
    EXPECT_EQ(record.polls.size(), 2u);
    EXPECT_EQ(record.sessions_ended, 1);
    ASSERT_EQ(record.boxes.size(), 1u);
    // One box, carrying the serial-port key, shows that the drop is reported once, and not again
    // in any later round.
    EXPECT_EQ(record.boxes[0].text.first_key(), kSerialPortError);
    EXPECT_EQ(record.waiting, 20);
}

TEST(Worker, StopEndsTheSessionAndTheThread)
{
    WorkerBench bench;
    // start runs the worker on its own thread, so the test polls the observer under a real-time
    // bound of 10 s until three polls have been recorded.
    bench.worker.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bench.observer.snapshot().polls.size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(bench.observer.snapshot().polls.size(), 3u);
    EXPECT_TRUE(bench.worker.session_active());
    // stop returns only once the thread has finished and the session has ended; both are checked
    // right after.
    bench.worker.stop();
    EXPECT_TRUE(bench.worker.finished());
    EXPECT_FALSE(bench.worker.session_active());
    EXPECT_EQ(bench.observer.snapshot().sessions_ended, 1);
}

}  // namespace
}  // namespace lumtar::worker_test
