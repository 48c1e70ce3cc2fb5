/*
 * Tests how phone cells, the SMS centre and the SIM PIN are cut down and encoded into a
 * ConfigImage by the gather functions and read back by the spread functions. Each case starts from
 * an image set up for one model. The bytes under test are often first filled with kMarker. After
 * the gather, both the written fields and the raw bytes are checked, so a byte that should have
 * been cleared but was left alone shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ModelTable.h"
#include "base/SmsCentreFile.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"
#include "config/PhoneSettings.h"
#include "config/TransferRules.h"

namespace lumtar {
namespace {

using namespace fields;

// Fill value for bytes under test: any byte still equal to it after a gather was never written.
constexpr std::uint8_t kMarker = 0x5A;

ConfigImage new_image(int code)
{
    ConfigImage image;
    initialise_model(image, code);
    return image;
}

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

// One phone cell with what it must store: the kept text, the digit count, the address type and the
// packed digits. Digits are packed two to a byte with the first in the low nibble, and an odd
// count is padded with 0xF.
struct PhoneCase {
    std::string cell;
    std::string kept;
    std::uint32_t digits;
    std::uint32_t type;
    std::vector<std::uint8_t> semi_octets;  // the used bytes; the rest of the 10 are zero
};

TEST(PhoneSettings, CellsAreReducedAndEncoded)
{
    // Trace of the first case: the plus gives type 145 where plain numbers get 129, and 48 60 12
    // 34 56 7 pack as 0x84 0x06 0x21 0x43 0x65 0xF7. A cell with no digit left stores type 0 and
    // an all-zero record.
    const std::vector<PhoneCase> cases = {
        // A plus, two digits, a blank, three digits, a hyphen, three digits, a hyphen, three digits.
        {"+48 601-234-567", "+48601234567", 11, 145, {0x84, 0x06, 0x21, 0x43, 0x65, 0xF7}},
        {"601 234 567", "601234567", 9, 129, {0x06, 0x21, 0x43, 0x65, 0xF7}},
        {"(0)12", "012", 3, 129, {0x10, 0xF2}},
        // The cell holds 16 characters; the record keeps 15 of what remains.
        {"12345678901234567890", "123456789012345", 15, 129, {0x21, 0x43, 0x65, 0x87, 0x09, 0x21, 0x43, 0xF5}},
        {"", "", 0, 0, {}},
        {"tel. -", "", 0, 0, {}},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(c.cell);
        ConfigImage image = new_image(2);
        // Filling record 1 with the marker lets the empty cases prove that the gather zeroes the
        // whole record, not only the fields it sets.
        std::ranges::fill(image.record(BlockId::Phones, 1).bytes(), kMarker);
        // Cell 0 stays empty so the case under test lands in record 1.
        const std::vector<std::string> cells = {"", c.cell};
        gather_phones(image, cells);
        const auto record = std::as_const(image).record(BlockId::Phones, 1);
        EXPECT_EQ(record.text(phone::number), c.kept);
        EXPECT_EQ(record.get(phone::length), c.kept.size());
        EXPECT_EQ(record.get(phone::digit_count), c.digits);
        EXPECT_EQ(record.get(phone::address_type), c.type);
        std::vector<std::uint8_t> expected = c.semi_octets;
        // The digits field is compared at its full width, with the unused bytes expected as zero.
        expected.resize(phone::digits.width, 0);
        EXPECT_EQ(bytes_of(record.bytes(phone::digits)), expected);
        if (c.kept.empty()) {
            EXPECT_TRUE(std::ranges::all_of(record.bytes(), [](std::uint8_t b) { return b == 0; }));
        }
        EXPECT_EQ(spread_phones(image)[1], c.kept);
    }
}

TEST(PhoneSettings, RowsFollowTheModelAndLaterRecordsStay)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(model.name);
        ConfigImage image = new_image(model.code);
        std::ranges::fill(image.block(BlockId::Phones), kMarker);
        // For every model, only phone_rows records are gathered out of 40 equal cells. The bytes
        // past them, 28 per record as the subspan assumes, must keep the marker.
        ASSERT_EQ(phone_rows(image), model.phones);
        const std::vector<std::string> cells(40, "+4812");
        gather_phones(image, cells);
        const auto rows = static_cast<std::size_t>(model.phones);
        EXPECT_EQ(spread_phones(image), std::vector<std::string>(rows, "+4812"));
        const auto phones = std::as_const(image).block(BlockId::Phones);
        EXPECT_TRUE(std::ranges::all_of(phones.subspan(rows * 28), [](std::uint8_t b) { return b == kMarker; }));
    }
}

struct CentreCase {
    std::string typed;
    std::string text;
    std::uint32_t digits;
    std::uint32_t type;
};

TEST(PhoneSettings, SmsCentreKeepsFourteenCharactersOfFifteen)
{
    // Unlike a phone record, an empty SMS centre still stores type 129.
    const std::vector<CentreCase> cases = {
        {"+48601000310", "+48601000310", 11, 145},
        {"0601000310", "0601000310", 10, 129},
        // The edit holds 15 characters: all are encoded, 14 kept as text.
        {"+486010003101234", "+4860100031012", 14, 145},
        {"", "", 0, 129},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ConfigImage image = new_image(5);
        gather_sms_centre(image, c.typed);
        // Finishing the gather (as before a write) keeps every digit the edit encoded.
        finish_gather(image, CodePage::standard());
        EXPECT_EQ(spread_sms_centre(image), c.text);
        const auto block = std::as_const(image).view(BlockId::SmsCentre);
        EXPECT_EQ(block.get(sms_centre::digit_count), c.digits);
        EXPECT_EQ(block.get(sms_centre::address_type), c.type);
    }
}

TEST(PhoneSettings, SmsCentreChosenFromTheList)
{
    // Item 2 is the second number line after the leading line. Its digits 48 60 29 51 11 1 pack
    // into the six bytes checked below.
    const SmsCentreFile file = SmsCentreFile::parse("2\n+48601000310#Plus#\n+48602951111#Era#T-Mobile#\n");
    const auto number = file.number_for_item(2);
    ASSERT_TRUE(number.has_value());
    ConfigImage image = new_image(2);
    gather_sms_centre(image, *number);
    EXPECT_EQ(spread_sms_centre(image), "+48602951111");
    const auto digits = std::as_const(image).view(BlockId::SmsCentre).bytes(sms_centre::digits);
    EXPECT_EQ(bytes_of(digits.first(6)), (std::vector<std::uint8_t>{0x84, 0x06, 0x92, 0x15, 0x11, 0xF1}));
}

struct PinCase {
    int code;
    std::string typed;
    std::string stored;
};

TEST(PhoneSettings, PinKeepsTheDigitsTheModelsMaskTakes)
{
    // Non-digits are dropped first, so "12_4" keeps 124. The rest is cut to four digits on limited
    // models and five on others, so model 0 turns 12345 into 1234.
    const std::vector<PinCase> cases = {
        {0, "1234", "1234"},  {0, "12345", "1234"}, {0, "12_4", "124"},
        {1, "12345", "12345"}, {2, "1234_", "1234"}, {5, "9876543", "98765"},
        {6, " 1a2b3c4 ", "1234"}, {4, "____", ""},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << c.code << " \"" << c.typed << '"');
        EXPECT_EQ(pin_digits(c.code), model_info(c.code).limited ? 4 : 5);
        ConfigImage image = new_image(c.code);
        // Pre-filled with the marker, so the check below shows that every byte past the kept
        // digits is zeroed.
        std::ranges::fill(image.view(BlockId::Options).bytes(options::sim_pin), kMarker);
        gather_pin(image, c.typed);
        EXPECT_EQ(spread_pin(image), c.stored);
        const auto pin = std::as_const(image).view(BlockId::Options).bytes(options::sim_pin);
        EXPECT_TRUE(std::all_of(pin.begin() + static_cast<std::ptrdiff_t>(c.stored.size()), pin.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(PhoneSettings, EditingThePinConfirmsIt)
{
    ConfigImage image = new_image(2);
    ASSERT_FALSE(image.pin_confirmed());
    confirm_pin(image);
    EXPECT_TRUE(image.pin_confirmed());
}

}  // namespace
}  // namespace lumtar
