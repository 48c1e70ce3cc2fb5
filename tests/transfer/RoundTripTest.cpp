/*
 * Sends simulated module memory through a full round trip, a read, an encode and decode as a kvx
 * file, and a write, and expects every byte back unchanged. This is done for fourteen combinations
 * of model, firmware, expander, power-supply unit and keypad displays. The packed image the
 * program builds from the host image must equal what the module stored, and both CRCs must agree.
 * A second test edits texts and the SMS centre after a read and checks the bytes the write puts
 * into each memory piece.
 */
#include <gtest/gtest.h>

#include <string>

#include "TransferRig.h"
#include "config/Crc16.h"
#include "config/ImageFields.h"
#include "config/PhoneSettings.h"
#include "config/KvxFile.h"
#include "config/PackedImage.h"
#include "sim/InitialMemory.h"
#include "sim/MemoryLayout.h"

namespace lumtar::transfer_test {
namespace {

struct Case {
    // Only model and version have no defaults; the rest describe optional hardware, which is
    // absent unless set.
    int model;
    const char* version;
    bool expander = false;
    bool power_supply_unit = false;
    int keypad_displays = 0;
};

std::vector<Case> cases()
{
    return {{0, "3.71"},          {0, "3.71", true},      {1, "1.50"},          {1, "3.71"},
            {1, "3.71", true},    {1, "3.71", true, true}, {2, "3.71"},         {2, "3.71", false, true},
            {3, "3.71"},          {4, "3.71"},            {5, "3.71"},          {5, "3.71", false, false, 1},
            {5, "3.71", false, false, 2}, {6, "3.71"}};
}

// Builds the SCOPED_TRACE label, for example "model 5 firmware 3.71 with 2 keypad display(s)".
std::string name(const Case& c)
{
    return "model " + std::to_string(c.model) + " firmware " + c.version + (c.expander ? " with expander" : "") +
           (c.power_supply_unit ? " with power-supply unit" : "") +
           (c.keypad_displays ? " with " + std::to_string(c.keypad_displays) + " keypad display(s)" : "");
}

std::vector<std::uint8_t> keypad_record(const ConfigImage& image, int display)
{
    const auto bytes = image.record(BlockId::Keypad, static_cast<std::size_t>(display - 1)).bytes();
    return {bytes.begin(), bytes.end()};
}

// Module memory -> read -> kvx file -> load -> write -> module memory: the same bytes, and the
// checksum confirmed; the keypad displays' settings likewise through their own writes.
TEST(RoundTrip, ModuleMemoryThroughAFileComesBackByteForByte)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(name(c));
        sim::SimOptions options;
        options.model = c.model;
        options.version = c.version;
        options.expander = c.expander;
        options.power_supply_unit = c.power_supply_unit;
        options.extensions = {false, c.keypad_displays >= 1, c.keypad_displays >= 2};
        TransferRig rig(options);
        rig.open_session();
        // The memory and both keypad buffers are copied before any transfer, because the write
        // compared later changes rig.memory in place.
        const sim::Bytes original = rig.memory.image();
        const sim::Bytes keypads[] = {rig.memory.keypad(1), rig.memory.keypad(2)};

        rig.run({op::kReadConfig});
        ASSERT_EQ(rig.state->last_read(), ReadOutcome::Read);
        const ConfigImage read = rig.host.image();
        EXPECT_TRUE(read.pin_confirmed());
        // These texts come from the simulator's initial memory, so the read must have placed them
        // in their slots.
        EXPECT_EQ(read.view(BlockId::SmsCentreText).text(fields::slot::sms_centre_text), "+48601000310");
        EXPECT_EQ(read.view(BlockId::TestText).text(fields::slot::test_text), "Test Vexa OK");
        if (c.expander) {
            EXPECT_EQ(read.record(BlockId::InputTexts, 8).text(fields::slot::input_text), "Drzwi 5");
            EXPECT_EQ(read.record(BlockId::InputTexts, 15).text(fields::slot::input_text), "Zamkn. 8");
        }

        if (c.keypad_displays > 0) {
            // Each display adds two extended inputs to the base of 8, so two displays give 12.
            EXPECT_EQ(read.extended_input_count(), 8 + 2 * c.keypad_displays);
        }

        ConfigImage loaded;
        // Encoding and decoding through kvx stands in for saving and loading a file; the decoded
        // image, not the read one, is written back.
        ASSERT_TRUE(kvx::decode(kvx::encode(read), loaded).ok);
        rig.host.set_image(loaded);
        rig.run({op::kWriteConfig});
        ASSERT_EQ(rig.state->last_write(), WriteOutcome::Saved);
        // Exactly one memory write is expected for the whole configuration.
        ASSERT_EQ(rig.memory.writes(), 1u);
        for (int display = 1; display <= c.keypad_displays; ++display) {
            // The keypad record has to survive the file before its own write sends it back to the
            // module.
            EXPECT_EQ(keypad_record(loaded, display), keypads[display - 1]) << "keypad display " << display;
            rig.run({display == 1 ? op::kKeypadWrite1 : op::kKeypadWrite2});
            EXPECT_EQ(rig.memory.keypad(display), keypads[display - 1]) << "keypad display " << display;
        }

        const sim::Bytes& written = rig.memory.image();
        ASSERT_EQ(written.size(), original.size());
        // What the module stored is what the program packed, and both sides agree on its CRC.
        ConfigImage gathered = rig.host.image();
        // The identification is set from the session because packed_length depends on it, so
        // build_packed_image needs it.
        gathered.set_identification(module_identification(rig.worker.session()));
        const PackedImage sent = build_packed_image(gathered);
        EXPECT_TRUE(std::ranges::equal(written, sent.data()));
        EXPECT_EQ(crc16_xmodem(written), sent.checksum());

        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(int(written[i]), int(original[i])) << "memory offset " << i;
        // Stopping at the first failing case keeps the thousands of per-byte messages of later
        // cases out of the output.
        if (testing::Test::HasFailure())
            return;
    }
}

// What the module receives is rebuilt from the texts a file keeps: the SMS centre number and
// the plain message texts, packed again as the window's gather step packs them.
TEST(RoundTrip, WriteRebuildsPackedMessagesFromTheirTextsAndSendsTheEditedSmsCentre)
{
    sim::SimOptions options;
    options.model = 2;
    TransferRig rig(options);
    rig.open_session();
    rig.run({op::kReadConfig});
    ConfigImage image = rig.host.image();
    image.view(BlockId::FailureText).set_text(fields::slot::failure_text, "Brak pradu w obiekcie");
    // The centre number is changed through gather_sms_centre, the same step the window uses, and
    // not by setting a field directly.
    gather_sms_centre(image, "+48501200777");
    image.record(BlockId::ExtendedInputTexts, 0).set_text(fields::slot::extended_input_text, "Okno kuchnia");
    rig.host.set_image(image);
    rig.run({op::kWriteConfig});
    ASSERT_EQ(rig.state->last_write(), WriteOutcome::Saved);

    const sim::Bytes& memory = rig.memory.image();
    // Finds where a piece begins in module memory from the simulator's layout for these options.
    const auto at = [&](sim::Piece piece) { return memory.begin() + sim::find_piece(options, piece)->offset; };
    const sim::Bytes failure = sim::pack_septets("Brak pradu w obiekcie");
    // The byte before the packed text holds the character count: "Brak pradu w obiekcie" has 21
    // characters, and 21 × 7 = 147 bits packs into 19 bytes.
    EXPECT_EQ(at(sim::Piece::FailureSms)[0], 21);
    EXPECT_EQ(failure.size(), 19u);
    EXPECT_TRUE(std::equal(failure.begin(), failure.end(), at(sim::Piece::FailureSms) + 1));
    // Byte 61 of the options piece must hold the same packed length, 19.
    EXPECT_EQ(at(sim::Piece::Options)[61], 19);
    const sim::Bytes centre = {11, 145, 0x84, 0x05, 0x21, 0x00, 0x77, 0xF7};
    EXPECT_TRUE(std::equal(centre.begin(), centre.end(), at(sim::Piece::SmsCentre)));
    const sim::Bytes input = sim::pack_septets("Okno kuchnia");
    // For the input text, byte 6 holds the packed size and byte 7 the character count: 12
    // characters, 84 bits, 11 bytes.
    EXPECT_EQ(at(sim::Piece::Inputs)[6], input.size());
    EXPECT_EQ(at(sim::Piece::Inputs)[7], 12);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), at(sim::Piece::Inputs) + 8));
}

}  // namespace
}  // namespace lumtar::transfer_test
