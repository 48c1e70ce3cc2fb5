/*
 * Tests the configuration write against the simulated module and its memory in virtual time. Each
 * test checks the outcome in the shared transfer state, the observer's boxes, statuses, gauges and
 * log, and what reached the module. Each test builds a TransferRig and opens a session, so the
 * host's image takes the module's model. It then queues operation codes and runs the worker until
 * idle; a few tests step the worker by hand to place a stop or to script the exchange. Faults in
 * sim::MemoryFaults and answers queued on the observer pick the branch under test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TransferRig.h"
#include "transfer/ConfigWrite.h"
#include "config/ImageFields.h"
#include "config/PackedImage.h"
#include "base/MessageKeys.h"
#include "sim/ConfigMemory.h"

namespace lumtar::transfer_test {
namespace {

using namespace ids;

// Builds simulator options for a model code; `keypads` sets the second and third extension flags,
// and the tests that pass true expect keypad display writes to run.
sim::SimOptions model(int code, bool keypads = false)
{
    sim::SimOptions options;
    options.model = code;
    options.extensions = {false, keypads, keypads};
    return options;
}

TEST(ConfigWrite, LateAcknowledgementIsAcceptedAndTheStreamIsPacedFiveMsPerByte)
{
    sim::MemoryFaults faults;
    // ConfigWrite waits for the acknowledgement first for 100 ms, then for 2500 ms more, so a 1000
    // ms delay is caught by the second wait rather than reported as not answering.
    faults.acknowledge_delay_ms = 1000;
    TransferRig rig(model(2), faults);
    rig.open_session();
    const std::uint64_t start = rig.clock.now_ms();
    rig.run({op::kWriteConfig});

    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
    EXPECT_EQ(rig.host.confirmed_writes(), 1);
    EXPECT_EQ(rig.memory.writes(), 1u);
    // The lower bound is the acknowledgement delay plus 1345 pauses of kStreamPaceMs, because
    // send_stream waits one full pace after every byte it sends.
    EXPECT_GE(rig.clock.now_ms() - start, 1000u + 1345u * ConfigWrite::kStreamPaceMs);
    EXPECT_TRUE(rig.observer.shown(kRecording));
    EXPECT_EQ(rig.observer.status_keys().back(), kSaved);
    ASSERT_EQ(rig.observer.boxes.size(), 1u);
    EXPECT_EQ(rig.observer.boxes[0].kind, BoxKind::Information);
    EXPECT_EQ(rig.observer.boxes[0].title, Message::key(kInfo));
    EXPECT_EQ(rig.observer.boxes[0].text, Message::key(kSavedBox));
    EXPECT_EQ(rig.observer.gauges.front(), 0);
    // The stream gauge shows i * 100 / size for byte i. The last byte of an image of 100 bytes or
    // more therefore gives 99, never 100; for example, 1344 * 100 / 1345 = 99.
    EXPECT_EQ(rig.observer.gauges.back(), 99);
}

TEST(ConfigWrite, SilentModuleGetsNoImageAndNoRetry)
{
    sim::MemoryFaults faults;
    faults.silent_request = true;
    TransferRig rig(model(2), faults);
    rig.open_session();
    rig.run({op::kWriteConfig});

    // The acknowledgement never comes, so the attempt marks the write finished and no second
    // attempt is queued. The recording status is only shown once the module has acknowledged.
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::NotAnswering);
    EXPECT_TRUE(rig.state->write_finished());
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kNotAnswering});
    EXPECT_EQ(rig.observer.boxes[0].title, Message::key(kErrorTitle));
    EXPECT_FALSE(rig.observer.shown(kRecording));
    EXPECT_FALSE(rig.observer.shown(kSaveAgain));
}

TEST(ConfigWrite, PinCheckStopsBeforeAnythingIsSent)
{
    struct Case {
        bool confirmed;
        const char* pin;
        bool pin_required;
        std::optional<int> box;
    };
    // Each row gives whether the PIN is confirmed, the SIM PIN text, whether a PIN is required,
    // and the expected error box text key. An empty box means the PIN check passes and the write
    // is expected to be saved.
    const Case cases[] = {
        {false, "", true, 114}, {false, "12", true, 114}, {true, "", true, 116},
        {true, "123", true, 116}, {false, "", false, std::nullopt}, {false, "1234", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PIN \"") + c.pin + "\" confirmed " + std::to_string(c.confirmed));
        TransferRig rig(model(2));
        rig.open_session();
        ConfigImage image = rig.host.image();
        image.set_pin_confirmed(c.confirmed);
        image.view(BlockId::Options).set_text(fields::options::sim_pin, c.pin);
        image.view(BlockId::Common).set(fields::common::pin_required, c.pin_required ? 1 : 0);
        rig.host.set_image(image);
        rig.run({op::kWriteConfig});

        if (c.box) {
            EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{*c.box});
            EXPECT_EQ(rig.observer.boxes[0].kind, BoxKind::Error);
            EXPECT_EQ(rig.observer.boxes[0].title, Message::key(kErrorTitle));
            // The PIN check runs before the first byte goes out, so the module must never have
            // received the write request byte.
            EXPECT_EQ(std::ranges::count(rig.module.received(), 'w'), 0);
            EXPECT_TRUE(rig.state->write_finished());
        } else {
            EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
        }
    }
}

TEST(ConfigWrite, ImageOfAnotherModelIsRefusedWithoutSendingAnything)
{
    TransferRig rig(model(2));
    rig.open_session();
    ConfigImage image = rig.host.image();
    // The module is model 2, so a local write of a model 3 image fails the model comparison in
    // ConfigWrite::operator() before attempt runs at all.
    image.set_model_code(3);
    rig.host.set_image(image);
    rig.run({op::kWriteConfig});

    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Incompatible);
    EXPECT_EQ(rig.observer.status_keys().back(), kIncompatible);
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kIncompatible});
    EXPECT_EQ(rig.observer.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(std::ranges::count(rig.module.received(), 'w'), 0);
    EXPECT_EQ(rig.memory.writes(), 0u);
}

// The write command queues 3, then 20 and 21 for the keypad displays fitted.
TEST(ConfigWrite, ChecksumErrorAnsweredYesRepeatsTheWholeWriteThenTheKeypadWrites)
{
    sim::MemoryFaults faults;
    faults.wrong_checksum_once = true;
    TransferRig rig(model(5, true), faults);
    rig.open_session();
    // One queued answer accepts the checksum retry question. judge then clears write_finished, and
    // operator() queues another write.
    rig.observer.answers = {true};
    rig.run({op::kWriteConfig, op::kKeypadWrite1, op::kKeypadWrite2});

    ASSERT_EQ(rig.observer.questions.size(), 1u);
    const auto& question = rig.observer.questions[0];
    EXPECT_EQ(question.kind, BoxKind::Error);
    // The caption is plain text rather than a catalogue key; it matches kRetryCaption in
    // ConfigWrite.
    EXPECT_EQ(question.title, Message::text("Błąd"));
    EXPECT_EQ(question.text, Message::key(kChecksumRetry));
    EXPECT_TRUE(rig.observer.shown(kSaveAgain));
    // Both attempts asked for the memory with "w" and sent the whole image.
    EXPECT_EQ(rig.memory.writes(), 2u);
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
    // The keypad display writes ran once each, after the second attempt.
    EXPECT_EQ(rig.memory.keypad_writes(), 2u);
    EXPECT_EQ(rig.state->last_keypad_write(1), KeypadOutcome::Done);
    EXPECT_EQ(rig.state->last_keypad_write(2), KeypadOutcome::Done);
    // With keypad displays fitted no "saved" box follows the configuration write.
    EXPECT_EQ(std::ranges::count(rig.observer.box_texts(), kSavedBox), 1);
}

TEST(ConfigWrite, ChecksumErrorAnsweredNoAbandonsTheWriteAndTheKeypadWrites)
{
    sim::MemoryFaults faults;
    faults.wrong_checksum_once = true;
    TransferRig rig(model(5, true), faults);
    rig.open_session();
    // No answer is queued, and the test expects the question to be declined. abandon then marks
    // the write finished and abandoned, and requeue clears the queue, dropping the keypad writes.
    rig.run({op::kWriteConfig, op::kKeypadWrite1, op::kKeypadWrite2});

    EXPECT_EQ(rig.observer.questions.size(), 1u);
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::NotSaved);
    EXPECT_EQ(rig.host.confirmed_writes(), 0);
    EXPECT_TRUE(rig.state->write_abandoned());
    EXPECT_TRUE(rig.state->write_finished());
    EXPECT_EQ(rig.observer.status_keys().back(), kNotSaved);
    EXPECT_EQ(rig.memory.writes(), 1u);
    EXPECT_EQ(rig.memory.keypad_writes(), 0u);
}

// A configuration write that is refused, or that the module does not answer, takes the keypad
// display writes queued with it along: nothing is sent to the displays and no success is told.
TEST(ConfigWrite, RefusedWriteDropsTheKeypadWritesQueuedWithIt)
{
    struct Case {
        const char* what;
        WriteOutcome outcome;
        std::function<void(ConfigImage&)> prepare;
        bool silent = false;
    };
    // Each case ends the write without the module's confirmation by a different route. The first
    // is a failed PIN check inside attempt; the second is a model mismatch in operator(), since
    // the module is model 5; the third is a module that never acknowledges.
    const Case cases[] = {
        {"PIN missing", WriteOutcome::PinMissing,
         [](ConfigImage& image) {
             image.set_pin_confirmed(false);
             image.view(BlockId::Options).set_text(fields::options::sim_pin, "");
             image.view(BlockId::Common).set(fields::common::pin_required, 1);
         }},
        {"another model", WriteOutcome::Incompatible, [](ConfigImage& image) { image.set_model_code(2); }},
        {"module not answering", WriteOutcome::NotAnswering, [](ConfigImage&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::MemoryFaults faults;
        faults.silent_request = c.silent;
        TransferRig rig(model(5, true), faults);
        rig.open_session();
        ConfigImage image = rig.host.image();
        c.prepare(image);
        rig.host.set_image(image);
        bool set_time_ran = false;
        // Replaces the set-time operation with one that only records that it ran. This shows that
        // requeue drops just the keypad write codes and leaves other queued requests in place.
        rig.worker.set_operation(op::kSetTime, [&](OperationContext& context) {
            set_time_ran = true;
            return follow_up(context);
        });
        rig.run({op::kWriteConfig, op::kKeypadWrite1, op::kKeypadWrite2, op::kSetTime});

        EXPECT_EQ(rig.state->last_write(), c.outcome);
        EXPECT_EQ(rig.memory.keypad_writes(), 0u);
        EXPECT_EQ(rig.state->last_keypad_write(1), KeypadOutcome::None);
        EXPECT_EQ(rig.state->last_keypad_write(2), KeypadOutcome::None);
        EXPECT_EQ(std::ranges::count(rig.observer.box_texts(), kSavedBox), 0);
        // Other requests keep their place.
        EXPECT_TRUE(set_time_ran);
    }
}

// Closing the link in the middle of the image stream: the write runs to its end, the module
// holds the whole image and nothing else was sent into it; then the session ends.
TEST(ConfigWrite, StopDuringTheImageStreamLetsTheWriteFinish)
{
    TransferRig rig(model(2));
    rig.open_session();
    // The stop is requested from the gauge callback once the stream reaches half way. send_stream
    // does not check for a stop, so every remaining byte still goes out.
    rig.observer.on_gauge = [&](int percent) {
        if (percent >= 50)
            rig.worker.request_stop();
    };
    rig.worker.enqueue(op::kWriteConfig);
    rig.worker.run_until_idle(100);
    EXPECT_TRUE(rig.worker.stop_requested());
    EXPECT_FALSE(rig.worker.session_continues());
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
    EXPECT_EQ(rig.memory.writes(), 1u);
    ConfigImage gathered = rig.host.image();
    // Rebuilds the packed image just as attempt does: the gathered image with the session's
    // identification. The memory must then hold exactly those bytes.
    gathered.set_identification(module_identification(rig.worker.session()));
    EXPECT_TRUE(std::ranges::equal(rig.memory.image(), build_packed_image(gathered).data()));
}

// A stop asked before the write has sent anything: the image may not be the user's latest,
// so the module gets nothing, and the write ends as not saved.
TEST(ConfigWrite, StopBeforeTheWriteBeginsSendsNothing)
{
    TransferRig rig(model(2));
    rig.open_session();
    rig.worker.enqueue(op::kWriteConfig);
    rig.worker.step();  // the idle round takes the write
    ASSERT_EQ(rig.worker.current_operation(), op::kWriteConfig);
    // The write is the current operation but has not run yet. attempt gathers the image, sees the
    // worker stopping, and abandons the write before sending anything.
    rig.worker.request_stop();
    rig.worker.step();
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::NotSaved);
    EXPECT_EQ(std::ranges::count(rig.module.received(), 'w'), 0);
    EXPECT_EQ(rig.memory.writes(), 0u);
    EXPECT_EQ(rig.observer.status_keys().back(), kNotSaved);
}

TEST(ConfigWrite, BlockFormSendsBurstsWithTheirPausesAndGaugeSteps)
{
    // Model 0 uses the block form, so the image goes out in bursts. The gauge steps are the
    // gauge(0) that attempt shows followed by each burst's write gauge value.
    TransferRig rig(model(0));
    rig.open_session();
    const std::uint64_t start = rig.clock.now_ms();
    rig.run({op::kWriteConfig});

    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
    EXPECT_EQ(rig.memory.image().size(), 488u);
    EXPECT_EQ(rig.observer.gauges,
              (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 75, 80, 85, 87, 90, 93, 96, 97, 99}));
    // The elapsed time comes from the burst pauses and the final pause, which send_bursts spends
    // as clock sleeps.
    EXPECT_GE(rig.clock.now_ms() - start, 16u * 500 + 200);
}

}  // namespace
}  // namespace lumtar::transfer_test

namespace lumtar::transfer_test {
namespace {

// Over a data call the write asks with "w" "r", sends its own checksum after the module's and
// waits for the backup; the outcomes go to the connection log.
TEST(ConfigWrite, DataCallWriteExchangesBothChecksumsAndLogsItsOutcome)
{
    TransferRig rig(model(2));
    rig.open_session();
    const std::size_t length = rig.memory.image().size();
    sim::Bytes received;
    rig.device->inspect([&](sim::SimModule& m) {
        // Scripts the module's side of a data-call write. It acknowledges the write request, then
        // takes the 'r' byte and the image, and answers with the image's checksum, low byte first.
        // It sends the final 'W' only if the host echoes those same two bytes back.
        m.on_command('w', [&m, &received, length](std::uint64_t now) {
            m.acknowledge('W', {}, now);
            m.expect(1 + length, [&m, &received](const sim::Bytes& bytes, std::uint64_t at) {
                received = bytes;
                // The checksum covers only the image, skipping the leading 'r' byte.
                const std::uint16_t crc = sim::memory_checksum(sim::Bytes(bytes.begin() + 1, bytes.end()));
                m.send({static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)}, at);
                m.expect(2, [&m, crc](const sim::Bytes& echo, std::uint64_t when) {
                    if (echo == sim::Bytes{static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)})
                        m.send({'W'}, when);
                });
            });
        });
        return 0;
    });
    // In data-call mode the write logs to the connection log instead of showing boxes. It also
    // sends 'r' after 'w' and returns its own checksum after the module's reply.
    rig.worker.set_data_call_mode(true);
    rig.worker.enqueue(op::kWriteConfig);
    rig.worker.step();  // idle round, then the write is taken
    rig.worker.step();  // the write

    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0], 'r');
    EXPECT_EQ(rig.state->last_write(), WriteOutcome::Saved);
    EXPECT_EQ(rig.observer.log_keys(), (std::vector<int>{kRemoteWrite, kChecksumBackup, kSavedBox}));
    EXPECT_TRUE(rig.observer.boxes.empty());
    EXPECT_EQ(rig.observer.status_keys().back(), kSaved);
    // The follow-up of a data-call write is expected to be the remote idle operation.
    EXPECT_EQ(rig.worker.current_operation(), op::kRemoteIdle);
}

}  // namespace
}  // namespace lumtar::transfer_test
