/*
 * Exercises the direct commands end to end. The byte builders for outputs, ring and clock are
 * checked on their own. Each other test builds a CommandRig, queues a command through a queue_*
 * helper or enqueue, and runs the worker until idle over a loopback port to a simulated module
 * whose replies come from a DirectSetup. It then reads back what the module stored or heard, and
 * what the recording observer saw as statuses, boxes, questions, gauges and command results.
 * Picture fetching is covered the same way, with sizes, stalls and a silent module.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "sim/DirectReplies.h"
#include "status/DirectCommands.h"
#include "status/PictureFetch.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Ticked = std::set<std::string, std::less<>>;

// A well-behaved module's answers with one thing changed.
template <class Change>
sim::DirectSetup answers(Change change)
{
    // Starts from the default setup, which is also the rig's answering module, and lets the lambda
    // change only the fields a case needs.
    sim::DirectSetup setup;
    change(setup);
    return setup;
}

// A worker in session with the simulated module, in virtual time, with the direct commands in.
struct CommandRig {
    // Members are built in declaration order, not initializer order, so clock, module, direct and
    // port exist before observer and worker, which the worker needs. The setup and options are
    // moved in, and both default to the answering module.
    explicit CommandRig(sim::DirectSetup setup = {}, sim::SimOptions options = {})
        : module(std::move(options)), direct(std::move(setup)), port(test::loopback_port(module, clock, device)), worker(clock, observer, port)
    {
        // The direct replies are attached before the port opens, so the module can answer the very
        // first command.
        direct.attach(module);
        port->open();
        // Readers and commands are installed before connect. The clock source lambda returns the
        // fixed now, so set-time sends 2010-03-05 14:07:09, which
        // ClockIsSetOnlyWhenTheModuleAnswers expects as {10, 3, 5, 14, 7, 9}.
        install_status_readers(worker, observer.status_sink());
        install_direct_commands(worker, observer.status_sink(), [this] { return now; });
        EXPECT_EQ(worker.connect(60'000), Komunikacja::Connect::Opened);
    }

    // Tests assert that this returns true before checking anything the run left behind.
    bool run() { return worker.run_until_idle(50); }
    // The bytes the module heard from the first command byte on.
    Bytes heard_from(std::uint8_t command) const
    {
        // If the command byte was never sent, find returns end and the result is empty, which the
        // size checks in the tests then catch. If the byte appears more than once, everything from
        // its first occurrence is returned.
        const Bytes& all = module.received();
        return Bytes(std::find(all.begin(), all.end(), command), all.end());
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::DirectCommands direct;
    // Handed to loopback_port together with the module and clock when the port is made.
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    test::RecordingObserver observer;
    Komunikacja worker;
    // The time the set-time command sends. It is read through the lambda installed at
    // construction, so changing it before queueing changes the bytes sent.
    CalendarTime now{2010, 3, 5, 14, 7, 9};
};

TEST(DirectCommands, OutputAndRingBytes)
{
    struct Case {
        Ticked ticked;
        bool ring_box;
        std::uint8_t byte;
    };
    // The all-names case gives 0xFF, eight names for eight bits. "ring" counts only in ring_byte:
    // with O2 it gives 0x14, while output_byte gives 0x00 for "ring" alone.
    const Case cases[] = {
        {{"O1", "OUT8"}, false, 0x82},
        {{"ring", "O2"}, true, 0x14},
        {{}, false, 0x00},
        {{"Op", "O1", "O2", "awaria", "OUT5", "OUT6", "OUT7", "OUT8"}, false, 0xFF},
        {{"awaria", "OUT5", "OUT8"}, true, 0x08},  // the ring byte leaves OUT5..OUT8 out
        {{"ring"}, false, 0x00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ring_box ? ring_byte(c.ticked) : output_byte(c.ticked), c.byte) << int(c.byte);
}

TEST(DirectCommands, ClockBytes)
{
    struct Case {
        CalendarTime time;
        std::array<std::uint8_t, 6> bytes;
    };
    // The last five bytes are month, day, hour, minute and second as given. Only the first byte is
    // derived from the year, and the 2300 case shows it keeps just the low byte once the derived
    // value passes 255.
    const Case cases[] = {
        {{2010, 3, 5, 14, 7, 9}, {10, 3, 5, 14, 7, 9}},
        {{1995, 12, 31, 23, 59, 58}, {5, 12, 31, 23, 59, 58}},
        {{2300, 1, 1, 0, 0, 0}, {44, 1, 1, 0, 0, 0}},  // 300: its low byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(clock_bytes(c.time), c.bytes) << c.time.year;
}

// The argument goes with its queue entry: two quick clicks and a picture request between
// them each send what was chosen at their own click.
TEST(DirectCommands, EachQueuedRequestSendsItsOwnArgument)
{
    CommandRig rig;
    // All three requests are queued before the worker runs, so each queue entry must carry its own
    // byte: 0x82, then picture 3, then 0x14.
    ASSERT_TRUE(queue_outputs(rig.worker, output_byte({"O1", "OUT8"})));
    ASSERT_TRUE(queue_picture(rig.worker, 3));
    ASSERT_TRUE(queue_outputs(rig.worker, ring_byte({"ring", "O2"})));
    ASSERT_TRUE(rig.run());
    // The module stored both output bytes in queue order, and the byte after the first 's' it
    // heard is the first click's 0x82.
    EXPECT_EQ(rig.direct.outputs(), (Bytes{0x82, 0x14}));
    const Bytes heard = rig.heard_from('s');
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[1], 0x82);
    // Picture 3 goes on the wire as 2 after the 'X' command byte, and the observer receives the
    // simulated camera's picture 3.
    const Bytes picture = rig.heard_from('X');
    ASSERT_GE(picture.size(), 2u);
    EXPECT_EQ(picture[1], 2);
    ASSERT_EQ(rig.observer.pictures.size(), 1u);
    EXPECT_EQ(rig.observer.pictures[0], sim::camera_picture(3));
}

TEST(DirectCommands, OverADataCallTheOutputsTakeTheSecondByte)
{
    CommandRig rig;
    // In data-call mode it takes two steps: the first handles the idle round, and the second sends
    // 's', 'k' and then the byte. After that the worker is back in the remote idle operation.
    rig.worker.set_data_call_mode(true);
    ASSERT_TRUE(queue_outputs(rig.worker, 0x82));
    rig.worker.step();  // the idle round, then the queued switch is taken
    rig.worker.step();
    EXPECT_EQ(rig.heard_from('s'), (Bytes{'s', 'k', 0x82}));
    EXPECT_EQ(rig.worker.current_operation(), op::kRemoteIdle);
}

TEST(DirectCommands, ClockPinAndSmsAreRefusedOverADataCall)
{
    CommandRig rig;
    rig.worker.set_data_call_mode(true);
    // Statuses from connecting are cleared so only the three refusals are counted. Each refusal
    // returns false, queues nothing and reports kNotAvailable.
    rig.observer.statuses.clear();
    EXPECT_FALSE(queue_set_time(rig.worker, rig.observer));
    EXPECT_FALSE(queue_set_pin(rig.worker, rig.observer));
    EXPECT_FALSE(queue_send_sms(rig.worker, rig.observer, "x"));
    EXPECT_TRUE(rig.worker.queue().empty());
    EXPECT_EQ(rig.observer.status_keys(), std::vector<int>(3, ids::kNotAvailable));
}

TEST(DirectCommands, ClockIsSetOnlyWhenTheModuleAnswers)
{
    for (const bool silent : {false, true}) {
        // Runs once with the module answering and once silent. A silent module leaves its clock
        // empty, the last status says it is not answering, and set-time is recorded as failed.
        CommandRig rig(answers([silent](sim::DirectSetup& s) { s.no_acknowledgement = silent; }));
        ASSERT_TRUE(queue_set_time(rig.worker, rig.observer));
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(rig.direct.clock(), silent ? Bytes{} : (Bytes{10, 3, 5, 14, 7, 9}));
        EXPECT_EQ(rig.observer.status_keys().back(), silent ? ids::kModuleNotAnswering : ids::kTimeSet);
        EXPECT_EQ(rig.observer.commands.back(), std::make_pair(op::kSetTime, !silent));
    }
}

TEST(DirectCommands, PinResults)
{
    struct Case {
        sim::DirectSetup setup;
        int status;
        bool box;
    };
    // A PIN result of 1 or 0 gives the correct or incorrect status with no box. With no
    // acknowledgement the status stays at waiting for the PIN and one box says the module is not
    // answering.
    const Case cases[] = {
        {answers([](sim::DirectSetup& s) { s.pin_result = 1; }), ids::kPinCorrect, false},
        {answers([](sim::DirectSetup& s) { s.pin_result = 0; }), ids::kPinIncorrect, false},
        {answers([](sim::DirectSetup& s) { s.no_acknowledgement = true; }), ids::kWaitForPin, true},
    };
    for (const Case& c : cases) {
        CommandRig rig(c.setup);
        ASSERT_TRUE(queue_set_pin(rig.worker, rig.observer));
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(rig.observer.status_keys().back(), c.status);
        ASSERT_EQ(rig.observer.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(rig.observer.boxes[0].text, Message::key(ids::kModuleNotAnswering));
        }
    }
}

// Acknowledged, then nothing: the module is not answering; the PIN was not found wrong.
TEST(DirectCommands, PinResultThatNeverComes)
{
    sim::SimOptions options;
    // The simulated line is cut after one byte, so the acknowledgement arrives but the PIN result
    // does not. The status and box match the unacknowledged case, and the command is recorded as
    // failed.
    options.line.truncate_after = 1;
    CommandRig rig({}, options);
    ASSERT_TRUE(queue_set_pin(rig.worker, rig.observer));
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.observer.status_keys().back(), ids::kWaitForPin);
    ASSERT_EQ(rig.observer.boxes.size(), 1u);
    EXPECT_EQ(rig.observer.boxes[0].text, Message::key(ids::kModuleNotAnswering));
    EXPECT_EQ(rig.observer.commands.back(), std::make_pair(op::kSetPin, false));
}

TEST(DirectCommands, SmsOutcomes)
{
    struct Case {
        sim::DirectSetup setup;
        int outcome;
    };
    // A result of 'O' gives sent; 'E' and a zero result byte both give an error; no
    // acknowledgement gives not answering.
    const Case cases[] = {
        {answers([](sim::DirectSetup& s) { s.sms_result = 'O'; s.sms_delay_ms = 3000; }), ids::kSmsSent},
        {answers([](sim::DirectSetup& s) { s.sms_result = 'E'; s.sms_delay_ms = 30000; }), ids::kSmsError},
        {answers([](sim::DirectSetup& s) { s.sms_result = 0; }), ids::kSmsError},
        {answers([](sim::DirectSetup& s) { s.no_acknowledgement = true; }), ids::kModuleNotAnswering},
    };
    for (const Case& c : cases) {
        CommandRig rig(c.setup);
        ASSERT_TRUE(queue_send_sms(rig.worker, rig.observer, "Test 1234567890123456789"));
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(rig.observer.status_keys().back(), c.outcome);
        // In every case, the silent one included, the observer sees the link timer switched off
        // and then on again.
        EXPECT_EQ(rig.observer.link_timer_runs, (std::vector<bool>{false, true}));
        // The 24-character text reaches an answering module cut to its first 20 characters.
        if (!c.setup.no_acknowledgement) {
            EXPECT_EQ(rig.direct.sms(), "Test 123456789012345");
        }
    }
}

TEST(DirectCommands, RestartCodesAskFirst)
{
    for (const bool yes : {false, true}) {
        CommandRig rig;
        // A queued set-time makes the queue non-empty, so the test can see whether the answer
        // keeps or replaces it.
        rig.worker.enqueue(op::kSetTime);
        // The observer answers the single question with yes, and queue_restart_codes returns that
        // answer.
        rig.observer.answers = {yes};
        EXPECT_EQ(queue_restart_codes(rig.worker, rig.observer), yes);
        ASSERT_EQ(rig.observer.questions.size(), 1u);
        EXPECT_EQ(rig.observer.questions[0].text, Message::key(ids::kEraseCodesQuestion));
        // No keeps the queue; Yes replaces it with the restart.
        EXPECT_EQ(rig.worker.queue().dequeue(), (QueuedOperation{std::uint8_t(yes ? op::kRestartCodes : op::kSetTime), {}}));
        EXPECT_TRUE(rig.worker.queue().empty());
    }
}

TEST(DirectCommands, RestartCodesOutcome)
{
    for (const bool silent : {false, true}) {
        // The restart is enqueued directly, skipping the question. An answering module counts one
        // restart and reports codes deleted; a silent one counts none.
        CommandRig rig(answers([silent](sim::DirectSetup& s) { s.no_acknowledgement = silent; }));
        rig.worker.enqueue(op::kRestartCodes);
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(rig.direct.codes_restarted(), silent ? 0 : 1);
        EXPECT_EQ(rig.observer.status_keys().back(), silent ? ids::kCodesNotDeleted : ids::kCodesDeleted);
    }
}

// The status expected when the module announces a picture size: the size key, the size as digits,
// then the bytes key.
Message size_text(int size)
{
    return Message::key(ids::kPictureSize).then_text(std::to_string(size)).then(ids::kBytes);
}

TEST(PictureFetch, SizesAndFaults)
{
    struct Case {
        sim::DirectSetup setup;
        std::vector<Message> statuses;
        std::size_t received;  // bytes of the picture handed over, 0 for none
    };
    // 60000 is refused while 59999 is fetched, and a size of 0 is refused too. A refused size or a
    // stalled transfer hands over no picture, with a stall adding the picture error status. A
    // silent module reports only no answer.
    const Case cases[] = {
        {answers([](sim::DirectSetup& s) { s.picture_size = 50; }), {size_text(50), Message::key(ids::kPictureSaved)}, 50},
        {answers([](sim::DirectSetup& s) { s.picture_size = 60000; }), {size_text(60000)}, 0},
        {answers([](sim::DirectSetup& s) { s.picture_size = 59999; }), {size_text(59999), Message::key(ids::kPictureSaved)}, 59999},
        {answers([](sim::DirectSetup& s) { s.picture_size = 0; }), {size_text(0)}, 0},
        {answers([](sim::DirectSetup& s) { s.picture_size = 1000; s.picture_stalls = true; }), {size_text(1000), Message::key(ids::kPictureError)}, 0},
        {answers([](sim::DirectSetup& s) { s.no_acknowledgement = true; }), {Message::key(ids::kNoAnswer)}, 0},
    };
    for (const Case& c : cases) {
        CommandRig rig(c.setup);
        // Statuses from connecting are counted first so only those from the fetch are compared.
        const std::size_t before = rig.observer.statuses.size();
        ASSERT_TRUE(queue_picture(rig.worker, 1));
        ASSERT_TRUE(rig.run());
        const auto& statuses = rig.observer.statuses;
        EXPECT_EQ(std::vector<Message>(statuses.begin() + static_cast<std::ptrdiff_t>(before), statuses.end()),
                  c.statuses);
        ASSERT_EQ(rig.observer.pictures.size(), c.received ? 1u : 0u);
        if (c.received) {
            EXPECT_EQ(rig.observer.pictures[0].size(), c.received);
        }
        // The picture command is recorded as successful exactly when a picture was handed over.
        EXPECT_EQ(rig.observer.commands.back(), std::make_pair(op::kPicture, c.received != 0));
    }
}

// A 50-byte picture moves the gauge at every byte; a large one in hundredths.
TEST(PictureFetch, GaugeSteps)
{
    struct Case {
        std::uint32_t size;
        std::size_t steps;
    };
    // The gauge starts at 0 and then rises by one per step: 50 steps for 50 bytes and 100 steps
    // for 5000 bytes. At the end it is hidden.
    for (const Case& c : {Case{50, 50}, Case{5000, 100}}) {
        CommandRig rig(answers([&c](sim::DirectSetup& s) { s.picture_size = c.size; }));
        queue_picture(rig.worker, 2);
        ASSERT_TRUE(rig.run());
        std::vector<int> expected{0};
        for (std::size_t i = 1; i <= c.steps; ++i)
            expected.push_back(static_cast<int>(i));
        EXPECT_EQ(rig.observer.gauges, expected) << c.size;
        EXPECT_EQ(rig.observer.gauge_shown.back(), false);
    }
}

TEST(PictureFetch, OnlyPicturesOneToFour)
{
    CommandRig rig;
    // Picture numbers 0 and 5 are refused without queueing anything.
    EXPECT_FALSE(queue_picture(rig.worker, 0));
    EXPECT_FALSE(queue_picture(rig.worker, 5));
    EXPECT_TRUE(rig.worker.queue().empty());
}

}  // namespace
}  // namespace lumtar
