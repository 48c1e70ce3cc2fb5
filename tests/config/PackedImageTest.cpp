/*
 * Checks packing a configuration image into the byte stream sent to a device and splitting it
 * back. packed_layout lists, per model code and firmware identification, which block segments
 * travel and in what order. build_packed_image concatenates those segments and carries a
 * CRC-16/XMODEM checksum over the data. split_packed_image copies a stream back into a target
 * image's blocks, returning false and changing nothing when the stream is too short. Images are
 * filled with seeded random bytes so that a misplaced segment shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/Crc16.h"
#include "config/ImageFields.h"
#include "base/ModelTable.h"
#include "config/PackedImage.h"

namespace lumtar {
namespace {

using Identification = std::array<std::uint8_t, 4>;
constexpr Identification kFirmware371{'3', '.', '7', '1'};
constexpr Identification kFirmware160{'1', '.', '6', '9'};
constexpr Identification kFirmware170{'1', '.', '7', '0'};

// Every block byte random, with the given model and identification.
ConfigImage random_image(int model, const Identification& identification, unsigned seed)
{
    ConfigImage image;
    // A fixed seed per call makes every failure reproducible.
    std::mt19937 random(seed);
    for (const auto& layout : block_layouts())
        if (layout.id != BlockId::Program)
            for (auto& byte : image.block(layout.id))
                byte = static_cast<std::uint8_t>(random());
    // Set after the fill, so any block bytes these setters write are not overwritten by random
    // ones.
    image.set_model_code(model);
    image.set_identification(identification);
    return image;
}

TEST(PackedImage, LengthPerModel)
{
    struct Case {
        int model;
        Identification identification;
        std::size_t length;
    };
    // Model 1's length depends on its identification: "1.69" and "1.09" give 497 bytes, while
    // "1.70" and "3.71" give 582.
    for (const Case c : {Case{0, kFirmware371, 488}, Case{1, kFirmware160, 497}, Case{1, kFirmware170, 582},
                         Case{1, kFirmware371, 582}, Case{1, {'1', '.', '0', '9'}, 497}, Case{2, kFirmware160, 1345},
                         Case{3, kFirmware371, 1755}, Case{4, kFirmware371, 2027}, Case{5, kFirmware371, 2287},
                         Case{6, kFirmware160, 1345}}) {
        EXPECT_EQ(packed_length(c.model, c.identification), c.length) << "model " << c.model;
        // The length of a built stream must agree with packed_length for the same model and
        // identification.
        EXPECT_EQ(build_packed_image(random_image(c.model, c.identification, 1)).size(), c.length);
    }
    // An unknown model code has no layout and a length of 0.
    EXPECT_EQ(packed_length(7, kFirmware371), 0u);
}

TEST(PackedImage, BuildThenSplitGivesTheSameBlocksForEveryModel)
{
    for (int model = 0; model < kModelCount; ++model) {
        const ConfigImage source = random_image(model, kFirmware371, 10u + static_cast<unsigned>(model));
        const PackedImage packed = build_packed_image(source);

        ConfigImage target;
        target.set_model_code(model);
        target.set_identification(kFirmware371);
        // The target holds only model and identification, so every travelling byte must come from
        // the stream.
        ASSERT_TRUE(split_packed_image(packed.data(), target)) << "model " << model;
        EXPECT_EQ(build_packed_image(target).data().size(), packed.size());
        // Rebuilding from the split target must give back the exact stream, byte for byte.
        EXPECT_TRUE(std::ranges::equal(build_packed_image(target).data(), packed.data())) << "model " << model;

        for (const auto& segment : packed_layout(model, kFirmware371)) {
            auto expected = source.block(segment.block).subspan(segment.offset, segment.length);
            auto got = target.block(segment.block).subspan(segment.offset, segment.length);
            // On model 0, only the first 31 bytes of the ExpanderInputs segment are compared,
            // because the stream carries a forced value in place of the rest, as the model-0 test
            // below shows.
            const bool forced = model == 0 && segment.block == BlockId::ExpanderInputs;
            EXPECT_TRUE(std::ranges::equal(forced ? expected.first(31) : expected, forced ? got.first(31) : got))
                << "model " << model << " block " << block_layout(segment.block).name;
        }
        // Blocks that do not travel stay as they were.
        EXPECT_TRUE(std::ranges::all_of(target.block(BlockId::Keypad), [](auto b) { return b == 0; }));
        EXPECT_TRUE(std::ranges::all_of(target.block(BlockId::InputTexts), [](auto b) { return b == 0; }));
    }
}

TEST(PackedImage, AppendOrderOfModel4)
{
    ConfigImage image;
    image.set_model_code(4);
    image.record(BlockId::ExtendedInputs, 0).set(fields::extended_input::response_time, 0x11);
    image.record(BlockId::Phones, 29).set(fields::phone::digits, 0x22);
    image.view(BlockId::TamperMains).set(fields::tamper_mains::tamper_length, 0x33);
    image.view(BlockId::NotifyRepeat).set(fields::slot::notify_repeat, 0x4455);
    image.view(BlockId::PhoneMasks).set(fields::phone_masks::sms_mask, 0x66, 7);
    image.view(BlockId::Options).set(fields::options::test_kind, 0x77);
    image.view(BlockId::Common).set(fields::common::serial_sms_on_input4, 0x88);
    image.record(BlockId::PsuMessages, 0).set(fields::psu_message::packed_length, 0x99);
    const PackedImage packed = build_packed_image(image);
    const auto data = packed.data();
    // Offsets trace the model-4 stream: extended inputs start at 0, phone records start at 480 at
    // 28 bytes each (phone 29's digits field at offset 18 lands at 480 + 812 + 18 = 1310), tamper
    // at 1320, notify repeat at 1483 low byte first, phone masks from 1485, options from 1549,
    // common from 1933 and PSU messages from 1942.
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(data[480 + 29 * 28 + 18], 0x22);
    EXPECT_EQ(data[1320], 0x33);
    EXPECT_EQ(data[1483], 0x55);  // notification repeat, low byte first
    EXPECT_EQ(data[1484], 0x44);
    EXPECT_EQ(data[1485 + 32 + 28], 0x66);
    EXPECT_EQ(data[1549 + 1], 0x77);
    EXPECT_EQ(data[1933 + 8], 0x88);
    EXPECT_EQ(data[1942], 0x99);
    // The checksum covers the whole data, so any byte out of place also changes it.
    EXPECT_EQ(packed.checksum(), crc16_xmodem(data));
}

TEST(PackedImage, Model0SendsInput8ResponseTimeAsZeroAndNoCommonBytes)
{
    ConfigImage image = random_image(0, kFirmware371, 3);
    // Record 3 is input 8; its nonzero response time must not reach the stream.
    image.record(BlockId::ExpanderInputs, 3).set(fields::expander_input::response_time, 40);
    const PackedImage packed = build_packed_image(image);
    ASSERT_EQ(packed.size(), 488u);
    // Byte 487, the last of the 488, is sent as 0 although the image holds 40, and the byte before
    // it is the record's restore_packed_length.
    EXPECT_EQ(packed.data()[487], 0);
    const auto input8 = std::as_const(image).record(BlockId::ExpanderInputs, 3);
    EXPECT_EQ(packed.data()[486], input8.get(fields::expander_input::restore_packed_length));
    EXPECT_EQ(input8.get(fields::expander_input::response_time), 40u);  // the image keeps its value
    for (const auto& segment : packed_layout(0, kFirmware371)) {
        EXPECT_NE(segment.block, BlockId::Common);
        EXPECT_NE(segment.block, BlockId::PsuMessages);
    }
}

TEST(PackedImage, ShortImageChangesNothing)
{
    const ConfigImage source = random_image(2, kFirmware371, 4);
    const PackedImage packed = build_packed_image(source);
    ConfigImage target = random_image(2, kFirmware371, 5);
    const ConfigImage before = target;
    // 1344 bytes is one short of model 2's 1345, so the split must fail and leave the target as it
    // was.
    EXPECT_FALSE(split_packed_image(packed.data().first(1344), target));
    EXPECT_EQ(target, before);
    EXPECT_TRUE(split_packed_image(packed.data(), target));
    EXPECT_NE(target, before);
}

}  // namespace
}  // namespace lumtar
