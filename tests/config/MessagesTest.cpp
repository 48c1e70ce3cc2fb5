/*
 * Checks how plain-text messages are packed into GSM 7-bit areas and read back, along with the
 * PIN, SMS-centre, gather-zeroing and phone-number rules around a transfer. The helpers turn a
 * block and record index into a field view, so one text getter and setter serve both record blocks
 * and single-block texts. travelling_slots lists the slots that repack_messages must carry for a
 * model. Most tests build an image with new_image and call repack_messages. They then zero the
 * plain texts and call unpack_messages or complete_read to see what the packed fields alone give
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/Gsm7.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"
#include "base/ModelTable.h"
#include "config/PackedImage.h"
#include "config/PackedMessages.h"
#include "config/PhoneNumbers.h"
#include "config/TransferRules.h"

namespace lumtar {
namespace {

using namespace fields;

const CodePage& page()
{
    return CodePage::standard();
}

// One plain text's place: the block and, for blocks made of records, the record index.
struct Slot {
    BlockId block;
    std::size_t record;
};

// Record blocks are addressed record by record; a block with no records is viewed whole, so
// Slot::record has no effect there.
FieldView slot_view(ConfigImage& image, Slot slot)
{
    return block_layout(slot.block).record_count > 0 ? image.record(slot.block, slot.record) : image.view(slot.block);
}

std::string slot_text(ConfigImage& image, Slot slot)
{
    const auto view = slot_view(image, slot);
    // Reads the view as one text field that starts at offset 0 and spans its full size, so the
    // slot's own field layout is never needed.
    return view.text(text("", 0, static_cast<std::uint16_t>(view.bytes().size())));
}

void set_slot_text(ConfigImage& image, Slot slot, std::string_view value)
{
    const auto view = slot_view(image, slot);
    view.set_text(text("", 0, static_cast<std::uint16_t>(view.bytes().size())), value);
}

// The plain-text slots whose messages travel for a model with a power-supply unit of the
// first kind (and, for models 0 and 1, with or without the expander).
std::vector<Slot> travelling_slots(int model, bool expander)
{
    // These three single texts come first and are in every list.
    std::vector<Slot> slots{{BlockId::TestText, 0}, {BlockId::FailureText, 0}, {BlockId::FailureEndText, 0}};
    // Basic-I/O models carry 8 input texts, or 16 with the expander; the others carry the 16
    // extended input texts and both mains texts instead. Example: a basic-I/O model other than 0,
    // with the expander and no accessory blocks, lists 3 + 16 + 7 = 26 slots.
    if (model_info(model).basic_io) {
        for (std::size_t n = 0; n < (expander ? 16u : 8u); ++n)
            slots.push_back({BlockId::InputTexts, n});
    } else {
        for (std::size_t n = 0; n < 16; ++n)
            slots.push_back({BlockId::ExtendedInputTexts, n});
        slots.push_back({BlockId::MainsTexts, 0});
        slots.push_back({BlockId::MainsTexts, 1});
    }
    // Model 0 carries no power-supply texts; PowerSupplyMessagesFollowTheKind expects its packed
    // length to stay 0.
    if (model != 0)
        for (std::size_t n = 0; n < 7; ++n)
            slots.push_back({BlockId::PsuTexts, n});
    if (model_info(model).accessory_blocks)
        for (std::size_t n = 0; n < 3; ++n)
            slots.push_back({BlockId::OneWireTexts, n});
    return slots;
}

ConfigImage new_image(int model, bool expander)
{
    ConfigImage image;
    initialise_model(image, model);
    image.set_identification({'3', '.', '7', '1'});
    image.set_expander(expander);
    // Kind 1 is the kind under which all seven power-supply records get packed, so every slot from
    // travelling_slots travels.
    image.set_power_supply_kind(1);
    return image;
}

TEST(PackedMessages, WriteThenReadGivesEveryTextBack)
{
    for (int model = 0; model < kModelCount; ++model) {
        for (bool expander : {false, true}) {
            // The expander is tried only on basic-I/O models, matching the branch in
            // travelling_slots.
            if (expander && !model_info(model).basic_io)
                continue;
            SCOPED_TRACE("model " + std::to_string(model) + (expander ? " with expander" : ""));
            ConfigImage written = new_image(model, expander);
            const auto slots = travelling_slots(model, expander);
            // Odd and even slots get texts of two shapes, each with its index and a trailing
            // non-ASCII byte, so the code-page conversion is exercised in both directions.
            for (std::size_t i = 0; i < slots.size(); ++i)  // "@" and "$" are septets 0 and 2
                set_slot_text(written, slots[i], (i % 2 ? "$@ " : "Al @") + std::to_string(i) + "\xE9");
            repack_messages(written, page());
            const PackedImage packed = build_packed_image(written);

            // A fresh image of the same model receives only the packed bytes, and complete_read
            // must rebuild the plain texts from them.
            ConfigImage read = new_image(model, expander);
            ASSERT_TRUE(split_packed_image(packed.data(), read));
            complete_read(read, page());
            for (const Slot& slot : slots)
                EXPECT_EQ(slot_text(read, slot), slot_text(written, slot))
                    << block_layout(slot.block).name << " " << slot.record;
            // Repacking what was read must give the same packed image byte for byte, so the
            // unpacking loses nothing the packing needs.
            repack_messages(read, page());
            EXPECT_TRUE(std::ranges::equal(build_packed_image(read).data(), packed.data()));
        }
    }
}

TEST(PackedMessages, RepackCutsToTheMessageAndClearsTheArea)
{
    ConfigImage image = new_image(2, false);
    const auto record = image.record(BlockId::ExtendedInputs, 0);
    // The packed area is first filled with 0xEE, so bytes 18 and 19 can show that repacking clears
    // whatever lies past the packed bytes.
    std::ranges::fill(record.bytes(extended_input::violation_packed), 0xEE);
    // 25 characters are typed and 20 are kept: 20 septets make 140 bits, which pack into 18 bytes.
    image.record(BlockId::ExtendedInputTexts, 0).set_text(slot::extended_input_text, std::string(25, 'x'));
    // 21 characters make 147 bits, so they pack into 19 bytes, as checked below.
    image.view(BlockId::TestText).set_text(slot::test_text, std::string(21, 't'));
    repack_messages(image, page());

    EXPECT_EQ(record.get(extended_input::violation_length), 20u);
    EXPECT_EQ(record.get(extended_input::violation_packed_length), 18u);
    EXPECT_EQ(record.bytes(extended_input::violation_packed)[18], 0);
    EXPECT_EQ(record.bytes(extended_input::violation_packed)[19], 0);
    const auto options = image.view(BlockId::Options);
    EXPECT_EQ(options.get(options::test_packed_length), 19u);
    EXPECT_EQ(options.get(options::test_length), 21u);

    // A 21-character test message comes back whole from the module.
    ConfigImage read = image;
    // Only the packed form and the lengths in the options block are left for complete_read to work
    // from.
    read.zero(BlockId::TestText);
    complete_read(read, page());
    EXPECT_EQ(read.view(BlockId::TestText).text(slot::test_text), std::string(21, 't'));
}

TEST(PackedMessages, CharacterCountKeepsTheZeroFillFromBecomingAnAt)
{
    ConfigImage image = new_image(2, false);
    image.record(BlockId::ExtendedInputTexts, 8).set_text(slot::extended_input_text, "Alarm 1");  // restore of input 1
    // "Alarm 1" is 7 septets, or 49 bits, so it packs into 7 bytes whose last 7 bits are zero. A
    // zero septet is "@", so only the stored count of 7 characters keeps the unpacker from adding
    // one.
    repack_messages(image, page());
    EXPECT_EQ(image.record(BlockId::ExtendedInputs, 0).get(extended_input::restore_packed_length), 7u);
    image.zero(BlockId::ExtendedInputTexts);
    unpack_messages(image, page());
    EXPECT_EQ(image.record(BlockId::ExtendedInputTexts, 8).text(slot::extended_input_text), "Alarm 1");
}

TEST(PackedMessages, PowerSupplyMessagesFollowTheKind)
{
    // Kind 1 packs all seven records, kind 2 only records 4 to 6, and kind 0 none. A record left
    // unpacked keeps the 99 written into its length, while a packed one gets 11, the length of
    // "Zasilanie n".
    for (int kind : {0, 1, 2}) {
        ConfigImage image = new_image(1, false);
        image.set_power_supply_kind(kind);
        for (std::size_t n = 0; n < 7; ++n) {
            image.record(BlockId::PsuTexts, n).set_text(slot::psu_text, "Zasilanie " + std::to_string(n));
            image.record(BlockId::PsuMessages, n).set(psu_message::length, 99);
        }
        repack_messages(image, page());
        for (std::size_t n = 0; n < 7; ++n) {
            const bool packed = kind == 1 || (kind == 2 && n >= 4);
            EXPECT_EQ(image.record(BlockId::PsuMessages, n).get(psu_message::length), packed ? 11u : 99u)
                << "kind " << kind << " record " << n;
        }
    }
    // Model 0 takes no power-supply texts, so even a text that is set leaves the length at 0.
    ConfigImage model0 = new_image(0, false);
    model0.record(BlockId::PsuTexts, 0).set_text(slot::psu_text, "x");
    repack_messages(model0, page());
    EXPECT_EQ(model0.record(BlockId::PsuMessages, 0).get(psu_message::length), 0u);
}

// Each message keeps as many characters as its packed area holds, and no fewer: a text at the
// limit goes whole and comes back whole, a longer one is cut to the limit.
TEST(PackedMessages, TextsAreKeptUpToWhatTheirAreaHolds)
{
    // typed is what goes in, and kept is what the length field and the unpacked text show. packed
    // is the byte count, which is kept × 7 bits rounded up to whole bytes.
    struct Case {
        const char* what;
        std::size_t typed;
        std::size_t kept;
        std::size_t packed;
    };
    // A power-supply area holds 11 characters: 77 bits in 10 bytes. With 10 characters it takes 70
    // bits, or 9 bytes.
    const Case psu_cases[] = {{"power supply, at the limit", 11, 11, 10},
                              {"power supply, one over", 12, 11, 10},
                              {"power supply, one under", 10, 10, 9}};
    // A mains area holds 21 characters: 147 bits in 19 bytes. With 20 characters it takes 140
    // bits, or 18 bytes.
    const Case mains_cases[] = {{"mains, at the limit", 21, 21, 19},
                                {"mains, one over", 22, 21, 19},
                                {"mains, one under", 20, 20, 18}};
    for (const Case& c : psu_cases) {
        SCOPED_TRACE(c.what);
        ConfigImage image = new_image(2, false);
        image.record(BlockId::PsuTexts, 6).set_text(slot::psu_text, std::string(c.typed, 'p'));
        repack_messages(image, page());
        const auto record = image.record(BlockId::PsuMessages, 6);
        EXPECT_EQ(record.get(psu_message::length), c.kept);
        EXPECT_EQ(record.get(psu_message::packed_length), c.packed);
        image.zero(BlockId::PsuTexts);
        unpack_messages(image, page());
        EXPECT_EQ(image.record(BlockId::PsuTexts, 6).text(slot::psu_text), std::string(c.kept, 'p'));
    }
    for (const Case& c : mains_cases) {
        SCOPED_TRACE(c.what);
        ConfigImage image = new_image(2, false);
        image.record(BlockId::MainsTexts, 1).set_text(slot::mains_text, std::string(c.typed, 'm'));
        repack_messages(image, page());
        // The packed mains-back fields live in the TamperMains block, not in a record of
        // MainsTexts.
        const auto block = image.view(BlockId::TamperMains);
        EXPECT_EQ(block.get(tamper_mains::mains_back_length), c.kept);
        EXPECT_EQ(block.get(tamper_mains::mains_back_packed_length), c.packed);
        image.zero(BlockId::MainsTexts);
        unpack_messages(image, page());
        EXPECT_EQ(image.record(BlockId::MainsTexts, 1).text(slot::mains_text), std::string(c.kept, 'm'));
    }
}

// A loaded file has the power-supply texts only; the packed records the module receives are
// made from them whatever the power-supply kind, as the write of a kind-less image sends them
// as they stand.
TEST(PackedMessages, PowerSupplyRecordsAreRebuiltFromTheirTexts)
{
    ConfigImage image = new_image(2, false);
    for (std::size_t n = 0; n < 7; ++n) {
        image.record(BlockId::PsuTexts, n).set_text(slot::psu_text, "Zasil " + std::to_string(n));
        // Every packed record starts as 0xEE, so the test shows that rebuilding writes over all of
        // it: the length, the packed bytes and a zero tail.
        std::ranges::fill(image.record(BlockId::PsuMessages, n).bytes(), 0xEE);
    }
    // The options field is set through the whole-block view and must survive the rebuild
    // unchanged.
    image.view(BlockId::PsuMessages).set(psu_message::options, 0x15);
    rebuild_power_supply_messages(image, page());
    for (std::size_t n = 0; n < 7; ++n) {
        const auto record = image.record(BlockId::PsuMessages, n);
        // The expected bytes come from pack_text with the 11-character limit of a power-supply
        // message; "Zasil n" has 7 characters, under the limit.
        const PackedText expected = pack_text("Zasil " + std::to_string(n), 11, page());
        EXPECT_EQ(record.get(psu_message::length), 7u) << n;
        EXPECT_EQ(record.get(psu_message::packed_length), expected.bytes.size()) << n;
        const auto area = record.bytes(psu_message::packed);
        EXPECT_TRUE(std::ranges::equal(area.first(expected.bytes.size()), expected.bytes)) << n;
        EXPECT_TRUE(std::ranges::all_of(area.subspan(expected.bytes.size()), [](auto b) { return b == 0; })) << n;
    }
    EXPECT_EQ(image.view(BlockId::PsuMessages).get(psu_message::options), 0x15u);
}

TEST(TransferRules, PinCheckOfTheWrite)
{
    struct Case {
        bool confirmed;
        std::string_view pin;
        bool required;
        std::optional<int> problem;
    };
    // When the PIN is required, an unconfirmed "123" gives problem 114 and a confirmed "12" gives
    // 116. An unconfirmed "1234" and a confirmed "12345" pass. When no PIN is required, nothing is
    // reported whatever the text.
    for (const Case c : {Case{false, "", true, 114}, Case{false, "123", true, 114}, Case{true, "", true, 116},
                         Case{true, "12", true, 116}, Case{false, "1234", true, std::nullopt},
                         Case{true, "12345", true, std::nullopt}, Case{false, "", false, std::nullopt},
                         Case{true, "1", false, std::nullopt}}) {
        ConfigImage image;
        image.set_pin_confirmed(c.confirmed);
        image.view(BlockId::Options).set_text(options::sim_pin, c.pin);
        image.view(BlockId::Common).set(common::pin_required, c.required ? 1 : 0);
        EXPECT_EQ(write_pin_problem(image), c.problem) << c.confirmed << " '" << c.pin << "' " << c.required;
    }
}

TEST(TransferRules, CompleteReadDecodesTheSmsCentreAndConfirmsThePin)
{
    ConfigImage image = new_image(0, false);
    // A freshly initialised model-0 image counts as empty, and storing an SMS centre makes it
    // non-empty.
    EXPECT_TRUE(configuration_memory_empty(image));
    store_sms_centre(image, "+48 601 000 310");
    // The centre's text slot is zeroed, so complete_read must rebuild the text from the stored
    // number.
    image.zero(BlockId::SmsCentreText);
    EXPECT_FALSE(configuration_memory_empty(image));
    complete_read(image, page());
    // The rebuilt text drops the spaces of the typed number.
    EXPECT_EQ(image.view(BlockId::SmsCentreText).text(slot::sms_centre_text), "+48601000310");
    EXPECT_TRUE(image.pin_confirmed());
}

TEST(TransferRules, GatherZeroesOnlyTheBlocksTheEditorsRefill)
{
    ConfigImage image;
    // Every block starts at 1, so a zeroed block shows 0 in its first byte.
    for (const auto& layout : block_layouts())
        std::ranges::fill(image.block(layout.id), 1);
    zero_blocks_for_gather(image);
    for (const auto& layout : block_layouts()) {
        // Only these five blocks are zeroed; every other block keeps its 1.
        const bool zeroed = layout.id == BlockId::Inputs || layout.id == BlockId::ExpanderInputs ||
                            layout.id == BlockId::Phones || layout.id == BlockId::Options || layout.id == BlockId::Mms;
        EXPECT_EQ(image.block(layout.id)[0], zeroed ? 0 : 1) << layout.name;
    }
}

TEST(PhoneNumbers, TypedNumberIsReducedAndEncoded)
{
    ConfigImage image;
    const auto record = image.record(BlockId::Phones, 0);
    // The typed number loses its spaces and hyphens. length counts the 12 characters including
    // "+", and digit_count counts the 11 digits without it.
    store_phone_number(record, "+48 601-234-567");
    EXPECT_EQ(phone_number_text(record), "+48601234567");
    EXPECT_EQ(record.get(phone::length), 12u);
    EXPECT_EQ(record.get(phone::address_type), 145u);
    EXPECT_EQ(record.get(phone::digit_count), 11u);
    EXPECT_EQ(record.bytes(phone::digits)[5], 0xF7);

    // A number with no digits left in it clears the whole record.
    store_phone_number(record, " - ");
    EXPECT_TRUE(std::ranges::all_of(record.bytes(), [](auto b) { return b == 0; }));
}

}  // namespace
}  // namespace lumtar
