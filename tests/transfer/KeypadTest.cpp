/*
 * Runs keypad transfers against a simulated model-5 module with one or two keypad displays: a
 * configuration read that also fetches the displays, a write of one display's buffer, a display
 * that does not confirm, and a buffer answer that comes back too short. Each test opens a session
 * on a TransferRig, runs operations through its worker, then checks the rig's module memory, host
 * image, transfer state and observer record.
 */
#include <gtest/gtest.h>

#include "TransferRig.h"
#include "config/ImageFields.h"
#include "base/MessageKeys.h"

namespace lumtar::transfer_test {
namespace {

using namespace ids;

// The second and third extension flags enable keypad displays 1 and 2; the first stays off.
sim::SimOptions model5(bool first, bool second)
{
    sim::SimOptions options;
    options.model = 5;
    options.extensions = {false, first, second};
    return options;
}

// Displays are numbered from 1 but keypad records from 0, so display 2 maps to record 1.
std::vector<std::uint8_t> record(const ConfigImage& image, int display)
{
    const auto bytes = image.record(BlockId::Keypad, static_cast<std::size_t>(display - 1)).bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(KeypadTransfer, ConfigurationReadFetchesBothDisplays)
{
    TransferRig rig(model5(true, true));
    rig.open_session();
    rig.run({op::kReadConfig});

    const ConfigImage image = rig.host.image();
    EXPECT_EQ(record(image, 1), rig.memory.keypad(1));
    EXPECT_EQ(record(image, 2), rig.memory.keypad(2));
    // The configuration read shows a reading status for each display in turn before finishing with
    // kConfigRead.
    EXPECT_TRUE(rig.observer.shown(kKeypadReading1));
    EXPECT_TRUE(rig.observer.shown(kKeypadReading2));
    EXPECT_EQ(rig.observer.status_keys().back(), kConfigRead);
    // One information box, after the second display; none after the configuration itself.
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kConfigReadBox});
}

TEST(KeypadTransfer, WriteSendsTheDisplaysBuffer)
{
    TransferRig rig(model5(true, false));
    rig.open_session();
    ConfigImage image = rig.host.image();
    // Only display 1's name is changed, so the memory compared below must hold exactly this edited
    // record.
    image.record(BlockId::Keypad, 0).set_text(fields::keypad::name, "Hall");
    rig.host.set_image(image);
    rig.run({op::kKeypadWrite1});

    EXPECT_EQ(rig.memory.keypad(1), record(image, 1));
    EXPECT_EQ(rig.state->last_keypad_write(1), KeypadOutcome::Done);
    EXPECT_EQ(rig.observer.status_keys().back(), kKeypadSent1);
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kSavedBox});
}

TEST(KeypadTransfer, DisplayThatDoesNotConfirmIsReported)
{
    // Only display 1 is enabled, so a write to display 2 gets no confirmation from the module.
    TransferRig rig(model5(true, false));
    rig.open_session();
    rig.run({op::kKeypadWrite2});

    EXPECT_EQ(rig.state->last_keypad_write(2), KeypadOutcome::NotConfirmed);
    EXPECT_EQ(rig.observer.status_keys().back(), kKeypadSendProblem);
}

// The second display's buffer is checked like the first's: a short one is reported and not taken.
TEST(KeypadTransfer, ShortBufferOfEitherDisplayIsReportedAndNotTaken)
{
    for (const int display : {1, 2}) {
        SCOPED_TRACE("display " + std::to_string(display));
        TransferRig rig(model5(true, true));
        rig.open_session();
        // Each '&' command makes the module wait for one byte and then acknowledge with 600 bytes
        // of value 7, a reply the read must reject.
        rig.device->inspect([](sim::SimModule& m) {
            m.on_command('&', [&m](std::uint64_t) {
                m.expect(1, [&m](const sim::Bytes&, std::uint64_t at) { m.acknowledge('O', sim::Bytes(600, 7), at); });
            });
            return 0;
        });
        rig.run({display == 1 ? op::kKeypadRead1 : op::kKeypadRead2});

        EXPECT_EQ(rig.state->last_keypad_read(display), KeypadOutcome::Incomplete);
        EXPECT_EQ(rig.observer.status_keys().back(), kKeypadBufferProblem);
        // The record stays 616 zero bytes, so none of the 600 received bytes was copied into the
        // image.
        EXPECT_EQ(record(rig.host.image(), display), std::vector<std::uint8_t>(616, 0));
    }
}

}  // namespace
}  // namespace lumtar::transfer_test
