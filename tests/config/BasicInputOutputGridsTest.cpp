/*
 * Tests the rows that the basic input, expander input and basic output grids edit. spread_* turns
 * a record into a row of texts, flags and numbers, and gather_* writes an edited row back. Texts
 * come from editor_texts, with key_text standing in for each message key, so untranslated entries
 * show as '#' and the key number. The tests check that an unedited round trip keeps every byte,
 * how edited cells become record values and text lengths, and that unknown stored values survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/BasicInputOutputGrids.h"
#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"

namespace lumtar {
namespace {

using namespace fields;

// Turns a message key into '#' and its number, so a row's texts can be matched without
// translations.
std::string key_text(int ids)
{
    return "#" + std::to_string(ids);
}

ConfigImage new_image(int code, bool expander)
{
    ConfigImage image;
    initialise_model(image, code);
    image.set_expander(expander);
    return image;
}

// Every byte of the blocks these editors cover holds a valid, non-default value.
void fill(ConfigImage& image)
{
    for (std::size_t n = 0; n < 4; ++n) {
        const auto input = image.record(BlockId::Inputs, n);
        input.set(input::response_time, 4 + n);
        input.set(input::polarity, n % 3);
        input.set(input::type, 4 - n);
        input.set(input::call_mask, 0xF0 | n);
        input.set(input::flash, n % 2 ? 70u : 48u);
        input.set(input::sms_mask, 0xA0 | (8 - n));
        const auto expander = image.record(BlockId::ExpanderInputs, n);
        expander.set(expander_input::polarity, 2 - n % 3);
        expander.set(expander_input::type, n);
        expander.set(expander_input::call_mask, 0x30 | n);
        expander.set(expander_input::flash, n % 2 ? 48u : 70u);
        expander.set(expander_input::sms_mask, 0x50 | (n + 3));
        expander.set(expander_input::response_time, 200 - n);
        // Slots 0, 4, 8 and 12 plus n fill all 16 input text records over the four passes.
        for (std::size_t slot = 0; slot < 16; slot += 4)
            image.record(BlockId::InputTexts, slot + n).set_text(slot::input_text, "text " + std::to_string(slot + n));
    }
    for (std::size_t n = 0; n < 3; ++n) {
        const auto output = image.record(BlockId::BasicOutputs, n);
        output.set(basic_output::unused_0, 0x77);
        output.set(basic_output::polarity, n % 2);
        output.set(basic_output::mode, (n + 1) % 2);
        output.set(basic_output::sources, 0xC0 | (0x3F >> n));
        // Multiples of 1000 ms (60000, 120000, 180000), since the row holds whole seconds and 90
        // seconds is stored as 90000.
        output.set(basic_output::mono_time, 1000 * (n + 1) * 60);
    }
}

void spread_then_gather(ConfigImage& image)
{
    // Each row goes out through spread and straight back through gather with no edit.
    const EditorTexts texts = editor_texts(image.model_code(), key_text);
    for (int n = 0; n < kBasicInputs; ++n)
        gather_basic_input(image, texts, n, spread_basic_input(image, texts, n));
    for (int n = 0; n < kExpanderInputs; ++n)
        gather_expander_input(image, texts, n, spread_expander_input(image, texts, n));
    for (int n = 0; n < kBasicOutputs; ++n)
        gather_basic_output(image, texts, n, spread_basic_output(image, texts, n));
}

TEST(BasicInputOutputGrids, SpreadThenGatherKeepsEveryByte)
{
    // Models 0 and 1, both with the expander on, so the expander rows take part too.
    for (const int code : {0, 1}) {
        ConfigImage before = new_image(code, true);
        fill(before);
        ConfigImage image = before;
        spread_then_gather(image);
        EXPECT_EQ(image, before) << "model " << code;
    }
}

TEST(BasicInputOutputGrids, EditedCellsIntoTheRecords)
{
    ConfigImage image = new_image(1, false);
    const EditorTexts texts = editor_texts(1, key_text);
    // Model 1 offers three named polarities and one keyed text, with EOL at index 2, which is the
    // value stored below.
    ASSERT_EQ(texts.basic_polarities, (std::vector<std::string>{"NO", "NC", "EOL", "#181"}));

    BasicInputRow row = spread_basic_input(image, texts, 2);
    row.polarity = "EOL";
    row.type = "#2";
    row.response_ms = 60250;
    row.violation = "Twenty-one characters";
    row.flash = true;
    row.sms_phones[3] = true;
    row.call_phones[0] = true;
    gather_basic_input(image, texts, 2, row);
    const auto input = image.record(BlockId::Inputs, 2);
    EXPECT_EQ(input.get(input::polarity), 2u);
    EXPECT_EQ(input.get(input::type), 5u);
    // EOL is stored as its index 2, '#2' as type 5, 60250 ms as 240, and a flash as 70. SMS phone
    // 3 becomes bit 0x08, call phone 0 becomes bit 0x01, and the violation text keeps 20
    // characters.
    EXPECT_EQ(input.get(input::response_time), 240u);
    EXPECT_EQ(input.get(input::flash), 70u);
    EXPECT_EQ(input.get(input::sms_mask), 0x08u);
    EXPECT_EQ(input.get(input::call_mask), 0x01u);
    EXPECT_EQ(image.record(BlockId::InputTexts, 2).text(slot::input_text), "Twenty-one character");

    // With the expander a message of inputs 1-4 shares its area: ten characters.
    image.set_expander(true);
    gather_basic_input(image, texts, 2, row);
    EXPECT_EQ(image.record(BlockId::InputTexts, 2).text(slot::input_text), "Twenty-one");
    BasicInputRow expander = spread_expander_input(image, texts, 0);
    expander.restore = "Back to normal";
    expander.polarity = "EOL";  // not offered to expander inputs
    gather_expander_input(image, texts, 0, expander);
    // Record 12 holds expander input 0's restore text, cut to ten characters like the basic
    // input's.
    EXPECT_EQ(image.record(BlockId::InputTexts, 12).text(slot::input_text), "Back to no");
    EXPECT_EQ(image.record(BlockId::ExpanderInputs, 0).get(expander_input::polarity), 0u);

    BasicOutputRow output = spread_basic_output(image, texts, 1);
    output.mode = "BI";
    output.mono_seconds = 90;
    output.sources.assign(output.sources.size(), true);
    gather_basic_output(image, texts, 1, output);
    const auto record = image.record(BlockId::BasicOutputs, 1);
    // Mode BI is stored as 1, and the seconds are stored as milliseconds.
    EXPECT_EQ(record.get(basic_output::mode), 1u);
    EXPECT_EQ(record.get(basic_output::mono_time), 90000u);
    EXPECT_EQ(record.get(basic_output::sources), 0x3Du) << "no CLIP source but on output 1";
}

TEST(BasicInputOutputGrids, UnknownValuesShowAsUnknownAndStay)
{
    ConfigImage image = new_image(0, false);
    const EditorTexts texts = editor_texts(0, key_text);
    const auto input = image.record(BlockId::Inputs, 0);
    input.set(input::polarity, 9);
    input.set(input::type, 200);
    BasicInputRow row = spread_basic_input(image, texts, 0);
    EXPECT_EQ(row.polarity, "????");
    EXPECT_EQ(row.type, "????");
    row.flash = true;
    gather_basic_input(image, texts, 0, row);
    EXPECT_EQ(input.get(input::polarity), 9u);
    EXPECT_EQ(input.get(input::type), 200u);

    row.polarity = "EOL";  // model 0 has no EOL: a missing polarity is stored as 0
    row.type = "#348";
    gather_basic_input(image, texts, 0, row);
    EXPECT_EQ(input.get(input::polarity), 0u);
    EXPECT_EQ(input.get(input::type), 255u);
}

}  // namespace
}  // namespace lumtar
