/*
 * Checks gather_mms, which writes edited MMS values into the Mms block, and spread_mms, which
 * reads them back for the editors. Both run against a model-5 image whose Mms block is pre-marked,
 * so untouched bytes stay visible. The operator list and the video-input texts are fixed inputs to
 * both calls. The provider is found by its fourth field and copied cut to the block's fields, and
 * video inputs are shown by name. The last test checks that spreading and then gathering again
 * changes no byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/ConfigImage.h"
#include "config/EditorLists.h"
#include "config/ImageFields.h"
#include "config/MmsSettings.h"
#include "GridRoundTrip.h"

namespace lumtar {
namespace {

using namespace fields;
using testing::differences;
using testing::marked_model5_image;
using Operator = MmsOperatorsFile::Operator;

// Texts for the video-input cells; the lambda names an item "#" followed by its number.
const std::vector<std::string> kVideoTexts = list_texts(video_input_list(), [](int ids) {
    return "#" + std::to_string(ids);
});

Operator make_operator(const std::string& name, const std::string& identifying, std::uint8_t flag)
{
    // spread_mms matches an operator on the fourth of the six settings. The other settings are
    // derived from the name, so a wrong copy shows.
    return {name, {name + "-1", name + "-2", name + "-3", identifying, name + "-5", name + "-6"}, flag};
}

// Beta and Gamma share field 4, so a lookup must take the first of them. Long has settings longer
// than the block's fields.
const std::vector<Operator> kOperators = {
    make_operator("Alpha", "mms.alpha", '1'),
    make_operator("Beta", "mms.shared", '2'),
    make_operator("Gamma", "mms.shared", '3'),
    {"Long", {std::string(12, 'a'), "b", std::string(25, 'c'), std::string(35, 'd'), "e", "fffffffff"}, 0},
};

ConfigImage marked_image()
{
    return marked_model5_image({BlockId::Mms});
}

MmsValues sample_values()
{
    MmsValues values;
    // Channel 0 with columns 0 and 15 set gives activation mask 0x8001.
    values.activation[0][0] = values.activation[0][15] = true;
    values.send[1][11] = true;
    values.send[2][0] = true;
    values.headlines = {"Front gate", "", "A headline of twenty", "Twenty-one characters"};
    values.emails = {"guard@example.com", std::string(30, 'e'), "", "x@y.z"};
    values.options = {true, false, true};
    values.counter_limit = 12;
    values.lock_minutes = 5;
    values.quality = 80;
    values.provider = 1;
    values.test_pictures = {false, true, false, true};
    values.sequence_seconds = {10, 0, 250, 30};
    values.sequence_inputs = {"CH1", "#186", "CH4", "CH2"};
    return values;
}

TEST(MmsSettings, MasksHeadlinesAndAddresses)
{
    ConfigImage image = marked_image();
    gather_mms(image, sample_values(), kOperators, kVideoTexts);
    const auto block = image.view(BlockId::Mms);
    EXPECT_EQ(block.get(mms::activation_mask, 0), 0x8001u);
    EXPECT_EQ(block.get(mms::activation_mask, 1), 0u);
    // Bits 12-15 of a send mask stand for no column and keep the marker.
    EXPECT_EQ(block.get(mms::send_mask, 1), 0x5000u | 0x0800u);
    // Column 0 of channel 2 is bit 0, under the same marker bits; column 11 of channel 1 above is
    // bit 11, 0x0800.
    EXPECT_EQ(block.get(mms::send_mask, 2), 0x5000u | 0x0001u);
    EXPECT_EQ(block.text(mms::headline, 2), "A headline of twenty");
    // A 21-character headline keeps its first 20 characters and the field's last byte stays 0; the
    // 30-character address behaves the same.
    EXPECT_EQ(block.text(mms::headline, 3), "Twenty-one character");
    EXPECT_EQ(block.bytes(mms::headline, 3).back(), 0u);
    EXPECT_EQ(block.text(mms::email, 1), std::string(30, 'e'));
    EXPECT_EQ(block.bytes(mms::email, 1).back(), 0u);
    // 0x58 is the marker 0x5A with bits 0 to 2 cleared; options {true, false, true} set bits 0 and
    // 2, which is 0x05.
    EXPECT_EQ(block.get(mms::options), 0x58u | 0x05u);
    EXPECT_EQ(block.get(mms::counter_limit), 12u);
    EXPECT_EQ(block.get(mms::send_lock), 5u);
    EXPECT_EQ(block.get(mms::quality), 80u);

    const MmsValues shown = spread_mms(image, kOperators, kVideoTexts);
    EXPECT_EQ(shown.send[1][11], true);
    EXPECT_EQ(shown.headlines[3], "Twenty-one character");
}

TEST(MmsSettings, TestPicturesReplaceBits4To7AndKeepBits0To3)
{
    struct Case {
        std::uint8_t stored;
        std::array<bool, 4> checks;
        std::uint8_t expected;
    };
    // Check n sets bit 4 + n, and bits 0 to 3 come from the stored byte. For example, 0x05 with
    // checks 0 and 3 gives 0x05 | 0x10 | 0x80 = 0x95.
    const Case cases[] = {
        {0xFF, {false, false, false, false}, 0x0F},
        {0x05, {true, false, false, true}, 0x95},
        {0xA3, {false, true, false, false}, 0x23},
        {0x00, {true, true, true, true}, 0xF0},
    };
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        image.view(BlockId::Mms).set(mms::test_pictures, c.stored);
        MmsValues values = sample_values();
        values.test_pictures = c.checks;
        gather_mms(image, values, kOperators, kVideoTexts);
        EXPECT_EQ(image.view(BlockId::Mms).get(mms::test_pictures), c.expected) << int(c.stored);
        EXPECT_EQ(spread_mms(image, kOperators, kVideoTexts).test_pictures, c.checks) << int(c.stored);
    }
}

TEST(MmsSettings, ProviderIsFoundByField4)
{
    // kMaxOperators copies of an unrelated operator push the one that matches past the end of the
    // searched list.
    std::vector<Operator> many(MmsOperatorsFile::kMaxOperators, make_operator("Other", "mms.other", '0'));
    many.push_back(make_operator("Past the list", "mms.late", '9'));
    struct Case {
        std::string field4;
        const std::vector<Operator>* operators;
        int provider;
    };
    const Case cases[] = {
        {"mms.alpha", &kOperators, 0},
        {"mms.shared", &kOperators, 1},  // the first match
        {std::string(30, 'd'), &kOperators, 3},  // the long setting as stored, cut to the field
        {"mms.unknown", &kOperators, -1},
        {"mms.late", &many, -1},  // only the first 100 operators count
    };
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        image.view(BlockId::Mms).set_text(mms::provider_4, c.field4);
        EXPECT_EQ(spread_mms(image, *c.operators, kVideoTexts).provider, c.provider) << c.field4;
    }
}

TEST(MmsSettings, ChosenProviderIsCopiedCutToItsFields)
{
    ConfigImage image = marked_image();
    MmsValues values = sample_values();
    values.provider = 3;
    gather_mms(image, values, kOperators, kVideoTexts);
    const auto block = image.view(BlockId::Mms);
    // Long's settings are cut to 10, 1, 20, 30, 1 and 6 characters.
    EXPECT_EQ(block.text(mms::provider_1), std::string(10, 'a'));
    EXPECT_EQ(block.text(mms::provider_2), "b");
    EXPECT_EQ(block.text(mms::provider_3), std::string(20, 'c'));
    EXPECT_EQ(block.text(mms::provider_4), std::string(30, 'd'));
    EXPECT_EQ(block.text(mms::provider_5), "e");
    EXPECT_EQ(block.text(mms::provider_6), std::string(6, 'f'));
    EXPECT_EQ(block.get(mms::provider_flag), 0u);
    // The first sequence time still holds 10, so no cut setting ran into the next field.
    EXPECT_EQ(block.get(mms::sequence_time, 0), 10u) << "the field after the provider";

    // Neither -1 nor an index past the list copies anything, so the 93 bytes from provider_1 keep
    // the 0x5A marker.
    for (const int none : {-1, 4}) {
        ConfigImage untouched = marked_image();
        values.provider = none;
        gather_mms(untouched, values, kOperators, kVideoTexts);
        const auto provider = untouched.block(BlockId::Mms).subspan(mms::provider_1.offset, 93);
        EXPECT_TRUE(std::ranges::all_of(provider, [](std::uint8_t b) { return b == 0x5A; })) << none;
    }
}

TEST(MmsSettings, VideoInputsAboveFourShowAsUnknownAndSurvive)
{
    struct Case {
        std::uint8_t stored;
        std::string shown;
    };
    const Case cases[] = {{0, "#186"}, {1, "CH1"}, {4, "CH4"}, {5, "?????"}, {255, "?????"}};
    for (const auto& c : cases) {
        ConfigImage image = marked_image();
        image.view(BlockId::Mms).set(mms::sequence_input, c.stored, 2);
        MmsValues values = spread_mms(image, kOperators, kVideoTexts);
        EXPECT_EQ(values.sequence_inputs[2], c.shown) << int(c.stored);
        gather_mms(image, values, kOperators, kVideoTexts);
        EXPECT_EQ(image.view(BlockId::Mms).get(mms::sequence_input, 2), c.stored);
    }

    struct Edit {
        std::string cell;
        std::uint32_t stored;
    };
    const Edit edits[] = {{"CH3", 3}, {"#186", 0}, {"CH9", 255}, {"", 255}, {"?????", 255}};
    for (const auto& e : edits) {
        ConfigImage image = marked_image();
        image.view(BlockId::Mms).set(mms::sequence_input, 2, 1);  // "CH2": no unknown value to keep
        MmsValues values = sample_values();
        values.sequence_inputs[1] = e.cell;
        gather_mms(image, values, kOperators, kVideoTexts);
        EXPECT_EQ(image.view(BlockId::Mms).get(mms::sequence_input, 1), e.stored) << e.cell;
    }
}

TEST(MmsSettings, SpreadThenGatherChangesNoByte)
{
    MmsValues full;
    for (auto& channel : full.activation)
        channel.fill(true);
    for (auto& channel : full.send)
        channel.fill(true);
    full.headlines.fill(std::string(20, 'h'));
    full.emails.fill(std::string(30, 'm'));
    full.options.fill(true);
    full.counter_limit = full.lock_minutes = 255;
    full.quality = 100;
    full.provider = 3;  // found again through its setting cut to the field
    full.test_pictures.fill(true);
    full.sequence_seconds.fill(250);
    full.sequence_inputs.fill("CH4");
    MmsValues unknown = sample_values();
    unknown.provider = -1;  // provider fields no operator has
    // Four value sets are tried: defaults, the sample, every field at its largest, and provider
    // fields that match no operator.
    const MmsValues images[] = {MmsValues{}, sample_values(), full, unknown};
    for (std::size_t i = 0; i < std::size(images); ++i) {
        ConfigImage image = marked_image();
        gather_mms(image, images[i], kOperators, kVideoTexts);
        image.view(BlockId::Mms).set(mms::sequence_input, 9, 3);  // a video input the list lacks
        const ConfigImage before = image;
        gather_mms(image, spread_mms(image, kOperators, kVideoTexts), kOperators, kVideoTexts);
        // An empty list from differences means the round trip left both images byte-identical.
        EXPECT_EQ(differences(before, image), std::vector<std::string>{}) << "image " << i;
    }
}

}  // namespace
}  // namespace lumtar
