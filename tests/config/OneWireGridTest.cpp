/*
 * Checks how the one-wire temperature page moves its three alarm rows (high, low, failure) between
 * OneWireValues and a configuration image. gather_onewire writes thresholds, SMS phone masks, the
 * option byte, voice codes and texts into the OneWire block and the OneWireTexts records, and
 * spread_onewire reads them back, clamped to the page's ranges. Texts then go through
 * repack_messages and unpack_messages with the standard code page, so each test gathers before it
 * repacks. Every test starts from a fresh marked image, and the last one requires that spreading
 * and gathering again changes no byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/OneWireGrid.h"
#include "config/PackedMessages.h"
#include "GridRoundTrip.h"

namespace lumtar {
namespace {

using namespace fields;
using testing::differences;
using testing::marked_model5_image;

// Row indices into OneWireValues::rows taken from the OneWireRow enumerators, so the tests follow
// whatever order the enum defines.
constexpr auto kHigh = static_cast<std::size_t>(OneWireRow::High);
constexpr auto kLow = static_cast<std::size_t>(OneWireRow::Low);
constexpr auto kFailure = static_cast<std::size_t>(OneWireRow::Failure);

// Marks only the two one-wire blocks, so a byte that keeps the marker after a gather shows that
// gather_onewire left it alone.
ConfigImage marked_image()
{
    return marked_model5_image({BlockId::OneWire, BlockId::OneWireTexts});
}

// Each row gets a distinct threshold, text, call flag and phone set, so a value written into the
// wrong row's field shows up; thresholds cover positive, negative and zero.
OneWireValues sample_values()
{
    OneWireValues values;
    values.rows[kHigh] = {.threshold = 45, .text = "Too hot", .call = true, .voice_codes = "1,2", .phones = {}};
    values.rows[kLow] = {.threshold = -12, .text = "Too cold", .call = false, .voice_codes = "m", .phones = {}};
    values.rows[kFailure] = {.threshold = 0, .text = "Sensor lost", .call = true, .voice_codes = "<,f,0", .phones = {}};
    values.rows[kHigh].phones[0] = true;
    values.rows[kLow].phones[7] = true;
    values.rows[kFailure].phones = {true, true, false, false, false, false, false, true};
    values.save_temperature = true;
    values.hysteresis = 3;
    return values;
}

TEST(OneWireGrid, MasksGoHighestPhoneFirstIntoTheirRowsBytes)
{
    ConfigImage image = marked_image();
    gather_onewire(image, sample_values());
    const auto block = image.view(BlockId::OneWire);
    // Phone index i sets bit i of its row's mask: high has phone 0 only, giving 0x01; low has
    // phone 7 only, giving 0x80; failure has phones 0, 1 and 7, giving 0x01 | 0x02 | 0x80 = 0x83.
    EXPECT_EQ(block.get(onewire::high_sms_mask), 0x01u);
    EXPECT_EQ(block.get(onewire::low_sms_mask), 0x80u);
    EXPECT_EQ(block.get(onewire::failure_sms_mask), 0x83u);
}

TEST(OneWireGrid, OptionByteFromCallsAndOptionsKeepsBits6And7)
{
    struct Case {
        std::array<bool, 3> calls;  // high, low, failure
        bool save;
        bool out5;
        bool out6;
        std::uint8_t stored;
        std::uint8_t expected;
    };
    // The expected bytes follow one layout: call flags for high, low and failure in bits 0, 1 and
    // 2, save_temperature in bit 3, out5 in bit 4, out6 in bit 5, while bits 6 and 7 keep what was
    // stored; for example the low call alone over a stored 0xFF gives 0xC0 | 0x02 = 0xC2.
    const Case cases[] = {
        {{true, false, false}, false, false, false, 0x00, 0x01},
        {{false, true, false}, false, false, false, 0xFF, 0xC2},
        {{false, false, true}, true, false, false, 0x40, 0x4C},
        {{false, false, false}, false, true, false, 0x80, 0x90},
        {{true, true, true}, true, true, true, 0x3F, 0x3F},
        {{false, false, false}, false, false, true, 0x1F, 0x20},
    };
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        // Presets the option byte so that each case shows which bits gather keeps and which it
        // rewrites.
        image.view(BlockId::OneWire).set(onewire::options, c.stored);
        OneWireValues values = sample_values();
        for (std::size_t row = 0; row < c.calls.size(); ++row)
            values.rows[row].call = c.calls[row];
        values.save_temperature = c.save;
        values.high_switches_out5 = c.out5;
        values.low_switches_out6 = c.out6;
        gather_onewire(image, values);
        EXPECT_EQ(image.view(BlockId::OneWire).get(onewire::options), c.expected) << int(c.stored);
        // Reads the failure call back through spread_onewire, so the bit must also survive the
        // trip back to the page.
        EXPECT_EQ(spread_onewire(image).rows[kFailure].call, c.calls[kFailure]);
    }
}

TEST(OneWireGrid, ThresholdsAreSignedBytesWithinTheRange)
{
    struct Case {
        int edited;
        std::uint32_t stored;
        int shown;
    };
    // Thresholds are kept to -55..120 and stored as a two's-complement byte: -55 is 256 - 55 = 201
    // = 0xC9, -1 is 0xFF, and -80 and 121 are clamped to -55 and 120 before they are stored.
    const Case cases[] = {
        {-55, 0xC9, -55}, {120, 0x78, 120}, {-1, 0xFF, -1}, {0, 0, 0}, {-80, 0xC9, -55}, {121, 0x78, 120},
    };
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        OneWireValues values = sample_values();
        values.rows[kHigh].threshold = c.edited;
        // The low row gets the negated value, so each case also checks the opposite sign; the
        // expectation below applies the same -55..120 clamp.
        values.rows[kLow].threshold = -c.edited;
        gather_onewire(image, values);
        const auto block = image.view(BlockId::OneWire);
        EXPECT_EQ(block.get(onewire::high_threshold), c.stored) << c.edited;
        const OneWireValues shown = spread_onewire(image);
        EXPECT_EQ(shown.rows[kHigh].threshold, c.shown) << c.edited;
        EXPECT_EQ(shown.rows[kLow].threshold, std::clamp(-c.edited, -55, 120)) << c.edited;
    }
}

TEST(OneWireGrid, VoiceCodesAreReducedToTheFirstThree)
{
    struct Case {
        std::string cell;
        std::string stored;
    };
    // The cell is a comma-separated list: codes are lowercased ("M" becomes "m"), an entry such as
    // "x" is dropped, only the first three accepted codes are kept, and an empty cell stores an
    // empty field.
    const Case cases[] = {{"1,2,M", "12m"}, {"1,x,2", "12"}, {"a,b,c,d,e", "abc"}, {"", ""}, {"<", "<"}};
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        OneWireValues values = sample_values();
        values.rows[kLow].voice_codes = c.cell;
        gather_onewire(image, values);
        const auto block = image.view(BlockId::OneWire);
        EXPECT_EQ(block.text(onewire::low_voice_codes), c.stored) << c.cell;
        // Reads the single byte at offset 10 of the block, which the message treats as the byte
        // after the codes, and requires the 0x5A marker there, so storing three codes never spills
        // into the next byte.
        EXPECT_EQ(block.get(u8("", 10)), 0x5Au) << "the byte after the codes stays";
    }
}

TEST(OneWireGrid, TextsAreCutToTwentyAndPackedIntoTheirMessages)
{
    ConfigImage image = marked_image();
    OneWireValues values = sample_values();
    // 35 characters; the slot keeps the first 20, which end with the space after "in".
    values.rows[kHigh].text = "High temperature in the server room";
    gather_onewire(image, values);
    const auto slot_text = [&](std::size_t slot) {
        return image.record(BlockId::OneWireTexts, slot).text(slot::onewire_text);
    };
    EXPECT_EQ(slot_text(0), "High temperature in ");
    EXPECT_EQ(slot_text(1), "Too cold");
    EXPECT_EQ(slot_text(2), "Sensor lost");

    repack_messages(image, CodePage::standard());
    const auto block = image.view(BlockId::OneWire);
    // Length fields count characters: 20 for the cut high text and 11 for "Sensor lost". The
    // packed lengths 18 and 10 equal ceil(length * 7 / 8).
    EXPECT_EQ(block.get(onewire::high_length), 20u);
    EXPECT_EQ(block.get(onewire::high_packed_length), 18u);
    EXPECT_EQ(block.get(onewire::failure_length), 11u);
    EXPECT_EQ(block.get(onewire::failure_packed_length), 10u);

    // Clears every text slot so that the texts below can only come back from the packed messages.
    for (std::size_t slot = 0; slot < 3; ++slot)
        image.record(BlockId::OneWireTexts, slot).set_text(slot::onewire_text, "");
    unpack_messages(image, CodePage::standard());
    EXPECT_EQ(slot_text(0), "High temperature in ");
    EXPECT_EQ(slot_text(1), "Too cold");
    EXPECT_EQ(slot_text(2), "Sensor lost");
}

TEST(OneWireGrid, FailureTextIsRestoredFromItsPackedMessage)
{
    ConfigImage image = marked_image();
    gather_onewire(image, sample_values());
    // Repacking first puts the packed failure message into the block; the restore step reads its
    // text from there.
    repack_messages(image, CodePage::standard());
    // What a file without our extension leaves: the low-temperature text in the failure slot.
    image.record(BlockId::OneWireTexts, 2).set_text(slot::onewire_text, "Too cold");
    // Only the failure slot is rebuilt from its packed message, and the low slot must keep its own
    // text.
    restore_onewire_failure_text(image, CodePage::standard());
    EXPECT_EQ(image.record(BlockId::OneWireTexts, 2).text(slot::onewire_text), "Sensor lost");
    EXPECT_EQ(image.record(BlockId::OneWireTexts, 1).text(slot::onewire_text), "Too cold");
}

TEST(OneWireGrid, SpreadThenGatherChangesNoByte)
{
    // Values at the ends of every range: thresholds 120 and -55, full 20-character texts, every
    // phone, every option flag and hysteresis 255.
    OneWireValues extreme;
    for (auto& row : extreme.rows) {
        row = {.threshold = 120, .text = std::string(20, 'x'), .call = true, .voice_codes = "m,<,f", .phones = {}};
        row.phones.fill(true);
    }
    extreme.rows[kLow].threshold = -55;
    extreme.save_temperature = extreme.high_switches_out5 = extreme.low_switches_out6 = true;
    extreme.hysteresis = 255;
    // A default, a typical and an extreme set, so that the round trip is checked on zeros, on
    // mixed values and at every limit.
    const OneWireValues images[] = {OneWireValues{}, sample_values(), extreme};
    for (const auto& values : images) {
        ConfigImage image = marked_image();
        gather_onewire(image, values);
        repack_messages(image, CodePage::standard());
        // Snapshot after one gather and repack; the second pass must reproduce it byte for byte.
        const ConfigImage before = image;
        gather_onewire(image, spread_onewire(image));
        repack_messages(image, CodePage::standard());
        EXPECT_EQ(differences(before, image), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace lumtar
