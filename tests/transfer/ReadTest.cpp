/*
 * Checks the configuration read against simulated modules with injected memory faults: a truncated
 * image, a refused password, empty memory and a silent module must each set their own read outcome
 * and message and leave the host image alone. A clean read of model 0 is checked for its exact
 * gauge steps and final texts. The file also tests read_password's choice of password and that
 * block_form_bursts covers exactly packed_length bytes.
 */
#include <gtest/gtest.h>

#include "TransferRig.h"
#include "config/BlockForm.h"
#include "transfer/ConfigRead.h"
#include "config/ImageFields.h"
#include "config/PackedImage.h"
#include "base/MessageKeys.h"

namespace lumtar::transfer_test {
namespace {

using namespace ids;

// The flag sets only the second extension, which stands for keypad display 1.
sim::SimOptions model(int code, bool keypad = false)
{
    sim::SimOptions options;
    options.model = code;
    options.extensions = {false, keypad, false};
    return options;
}

// A host image with content of its own, to see that a failed read leaves it alone.
ConfigImage marked(const ConfigImage& image)
{
    // The changed PIN and test text make any overwrite by a failed read show up in the comparison.
    ConfigImage copy = image;
    copy.view(BlockId::Options).set_text(fields::options::sim_pin, "9876");
    copy.view(BlockId::TestText).set_text(fields::slot::test_text, "kept");
    return copy;
}

TEST(ConfigRead, ImageShortOfOneByteChangesNothing)
{
    // Models 2 and 0 are both run, so the one-byte truncation is checked on each.
    for (const int code : {2, 0}) {
        SCOPED_TRACE("model " + std::to_string(code));
        sim::MemoryFaults faults;
        faults.truncate_read = 1;
        TransferRig rig(model(code), faults);
        rig.open_session();
        rig.host.set_image(marked(rig.host.image()));
        const ConfigImage before = rig.host.image();
        rig.run({op::kReadConfig});

        EXPECT_EQ(rig.state->last_read(), ReadOutcome::Incomplete);
        EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kReadError});
        EXPECT_EQ(rig.observer.status_keys().back(), kReadErrorStatus);
        EXPECT_TRUE(rig.host.image() == before);
        // spreads() staying at 0 means the failed read never handed its image to the host.
        EXPECT_EQ(rig.host.spreads(), 0);
    }
}

TEST(ConfigRead, RefusedPasswordEmptiesTheQueue)
{
    sim::MemoryFaults faults;
    faults.wrong_password = true;
    TransferRig rig(model(5, true), faults);
    rig.open_session();
    rig.worker.enqueue(op::kReadConfig);
    rig.worker.step();  // the idle round, then the read is taken
    rig.worker.enqueue(op::kSetTime);
    rig.worker.step();  // the read

    EXPECT_EQ(rig.state->last_read(), ReadOutcome::PasswordRefused);
    EXPECT_EQ(rig.observer.status_keys().back(), kPasswordRefused);
    // The kSetTime queued while the read was running is dropped as well, not only the read.
    EXPECT_TRUE(rig.worker.queue().empty());
    EXPECT_EQ(rig.worker.current_operation(), op::kIdle);
    EXPECT_EQ(rig.host.spreads(), 0);
    // Running on with an empty queue shows no keypad read followed, although this model 5 has a
    // display.
    rig.run({});
    EXPECT_EQ(rig.state->last_keypad_read(1), KeypadOutcome::None);
}

TEST(ConfigRead, PasswordIsTheFieldOrTheModemPasswordOrTheDefault)
{
    ConfigImage with_password;
    with_password.view(BlockId::Modem).set_text(fields::modem::password, "7Q2A");
    const ConfigImage without_password;
    // An explicit password wins; when it is empty the modem password field is used, and the
    // default only when that is empty too. The result is always four bytes: "AB" is padded with
    // two NULs and "ABCDE" is cut to "ABCD".
    EXPECT_EQ(read_password("AB12", with_password), "AB12");
    EXPECT_EQ(read_password("", with_password), "7Q2A");
    EXPECT_EQ(read_password("", without_password), "482C");
    EXPECT_EQ(read_password("AB", without_password), std::string("AB\0\0", 4));
    EXPECT_EQ(read_password("ABCDE", without_password), "ABCD");
}

TEST(ConfigRead, EmptyMemoryIsReportedAndNotTakenOver)
{
    sim::MemoryFaults faults;
    faults.empty = true;
    TransferRig rig(model(0), faults);
    rig.open_session();
    rig.host.set_image(marked(rig.host.image()));
    const ConfigImage before = rig.host.image();
    rig.run({op::kReadConfig});

    EXPECT_EQ(rig.state->last_read(), ReadOutcome::MemoryEmpty);
    ASSERT_EQ(rig.observer.boxes.size(), 1u);
    EXPECT_EQ(rig.observer.boxes[0].kind, BoxKind::Information);
    EXPECT_EQ(rig.observer.boxes[0].title, Message::key(kInfo));
    EXPECT_EQ(rig.observer.boxes[0].text, Message::key(kMemoryEmpty));
    EXPECT_TRUE(rig.host.image() == before);
}

TEST(ConfigRead, SilentModuleIsNotAnswering)
{
    sim::MemoryFaults faults;
    faults.silent_request = true;
    TransferRig rig(model(2), faults);
    rig.open_session();
    rig.run({op::kReadConfig});

    EXPECT_EQ(rig.state->last_read(), ReadOutcome::NotAnswering);
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kNotAnswering});
    EXPECT_EQ(rig.host.spreads(), 0);
}

TEST(ConfigRead, BlockFormGaugeStepsAndFinalTexts)
{
    TransferRig rig(model(0));
    rig.open_session();
    rig.run({op::kReadConfig});

    EXPECT_EQ(rig.state->last_read(), ReadOutcome::Read);
    // Model 0 reads block by block, which gives this exact sequence of gauge steps, from 0 to 100.
    EXPECT_EQ(rig.observer.gauges,
              (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 82, 86, 90, 91, 93, 94, 95, 97, 99, 100}));
    EXPECT_EQ(rig.observer.status_keys().back(), kConfigRead);
    EXPECT_EQ(rig.observer.box_texts(), std::vector<int>{kConfigReadBox});
    EXPECT_EQ(rig.host.spreads(), 1);
}

TEST(BlockForm, BurstsAddUpToThePackedImage)
{
    // Two identifications crossed with models 0 and 1 give four cases in which the burst sizes
    // must add up to packed_length.
    for (const auto& identification : {std::array<std::uint8_t, 4>{'1', '*', '5', '0'},
                                       std::array<std::uint8_t, 4>{'3', '*', '7', '1'}}) {
        for (const int code : {0, 1}) {
            std::size_t total = 0;
            for (const Burst& burst : block_form_bursts(code, identification))
                total += burst.size;
            EXPECT_EQ(total, packed_length(code, identification)) << "model " << code;
        }
    }
    // This model-2 identification yields no bursts at all.
    EXPECT_TRUE(block_form_bursts(2, {'3', '#', '7', '1'}).empty());
}

}  // namespace
}  // namespace lumtar::transfer_test
