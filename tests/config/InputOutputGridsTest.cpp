/*
 * Checks the editor's input and output grids. spread_* turns image records into editable rows and
 * columns of texts, numbers and check boxes, and gather_* writes them back. A round trip must
 * leave a fully filled image byte-identical and must settle a new image after one pass. Single
 * cells must be stored under the editor's limits, list lookups and per-model mask layout, and
 * stored values that no list entry matches must survive a gather.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ModelTable.h"
#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputGrids.h"
#include "config/ModelSetup.h"

namespace lumtar {
namespace {

using namespace fields;

// Fills bytes that no editor field covers, so a byte a gather writes by mistake stands out.
constexpr std::uint8_t kMarker = 0x5A;

std::string key_text(int ids)
{
    return "#" + std::to_string(ids);
}

ConfigImage new_image(int code)
{
    ConfigImage image;
    initialise_model(image, code);
    return image;
}

// Gathers exactly the rows and columns spread produced, unedited, so any change comes from the
// conversion alone; the texts follow the image's own model code.
void spread_then_gather(ConfigImage& image)
{
    const EditorTexts texts = editor_texts(image.model_code(), key_text);
    const auto rows = spread_inputs(image, texts);
    const auto columns = spread_outputs(image, texts);
    gather_inputs(image, texts, rows);
    gather_outputs(image, texts, columns);
}

// Every editor field of the input and output records holds a valid value other than its
// default; every other byte, the ones no cell stands for included, holds the marker.
void fill_input(ConfigImage& image, int n)
{
    const ModelInfo& model = model_info(image.model_code());
    const auto index = static_cast<std::size_t>(n);
    const auto record = image.record(BlockId::ExtendedInputs, index);
    // Values depend on n so rows differ: polarity n % 6 stays within the six polarities, type (n +
    // 3) % 7 within the seven types, and flash alternates between 70 and 48, the two values a
    // gather writes for its check box.
    record.set(extended_input::polarity, static_cast<std::uint32_t>(n % 6));
    record.set(extended_input::type, static_cast<std::uint32_t>((n + 3) % 7));
    record.set(extended_input::response_time, static_cast<std::uint32_t>(1 + 19 * n));
    record.set(extended_input::flash, n % 2 ? 70u : 48u);
    record.set(extended_input::lock_time, static_cast<std::uint32_t>(360 - 29 * n));
    record.set_text(extended_input::voice_codes, std::string("m<1af").substr(0, static_cast<std::size_t>(n % 6)));
    if (model.accessory_blocks)
        record.set(extended_input::night, static_cast<std::uint32_t>(n % 2));
    // Models with the thirty-phone mask table keep masks there, one per input index; the others
    // keep them in the input record itself.
    if (model.phone_masks_30) {
        const auto masks = image.view(BlockId::PhoneMasks);
        // 0x20000000 >> n sets a single bit: bit 29 for input 0, bit 28 for input 1, and so on.
        masks.set(phone_masks::sms_mask, 0x20000000u >> n, index);
        masks.set(phone_masks::call_mask, 0x3FFFFFFFu - static_cast<std::uint32_t>(n), index);
    } else {
        record.set(extended_input::sms_mask, static_cast<std::uint32_t>(0x81 + n));
        record.set(extended_input::call_mask, static_cast<std::uint32_t>(0xFE - n));
    }
    // Restore texts sit after all violation texts, so input n restores from slot count + n; with
    // 12 inputs, input 2 uses slot 14.
    const int count = input_grid_inputs(image);
    image.record(BlockId::ExtendedInputTexts, index)
        .set_text(slot::extended_input_text, "Zone " + std::to_string(n + 1) + " violated!!");
    image.record(BlockId::ExtendedInputTexts, static_cast<std::size_t>(count + n))
        .set_text(slot::extended_input_text, std::string(static_cast<std::size_t>(n + 1), 'r'));
}

void fill_output(ConfigImage& image, int n, std::size_t events)
{
    const ModelInfo& model = model_info(image.model_code());
    // Outputs 0-3 live in ExtendedOutputs and 4-7 in Outputs58, at index n % 4.
    const BlockId block = n < 4 ? BlockId::ExtendedOutputs : BlockId::Outputs58;
    const auto record = image.record(block, static_cast<std::size_t>(n % 4));
    record.set(extended_output::polarity, static_cast<std::uint32_t>(n % 2));
    record.set(extended_output::operation, static_cast<std::uint32_t>((n + 1) % 2));
    record.set(extended_output::clip_mask, static_cast<std::uint32_t>(0x80 >> n));
    // Every event bit below the model's event count, shifted right by n: with 11 events, output 2
    // gets 2047 >> 2 = 511, bits 0-8.
    record.set(extended_output::sources, ((1u << events) - 1) >> n);
    record.set(extended_output::time, static_cast<std::uint32_t>(65535 - 1000 * n));
    record.set(extended_output::control_mask, static_cast<std::uint32_t>(0xFFF >> n));
    record.set_text(extended_output::sms_on, std::string(21, static_cast<char>('A' + n)));
    record.set_text(extended_output::sms_off, "Off #" + std::to_string(n + 1));
    // DTMF texts only on models that have them, since a gather leaves them empty elsewhere.
    record.set_text(extended_output::dtmf_on, model.dtmf_codes ? std::to_string(1000 + n) : "");
    record.set_text(extended_output::dtmf_off, model.dtmf_codes ? std::to_string(9000 + n) : "");
    record.set(extended_output::flags, static_cast<std::uint32_t>((n % 2) | (n % 4) << 1 | (n % 3 ? 0x10 : 0)));
    // clip_list is set only on thirty-phone models, matching the 0 a gather stores on the others.
    record.set(extended_output::clip_list, model.phone_masks_30 ? static_cast<std::uint32_t>(n % 2) : 0u);
}

ConfigImage dirtied_image(int code, int input_count)
{
    ConfigImage image = new_image(code);
    for (const auto& layout : block_layouts())
        if (layout.id != BlockId::Program)
            std::ranges::fill(image.block(layout.id), kMarker);
    // Set after the marker fill; each grid input and output then gets its non-default values.
    image.set_extended_input_count(input_count);
    for (int n = 0; n < input_grid_inputs(image); ++n)
        fill_input(image, n);
    const std::size_t events = editor_texts(code, key_text).output_events.size();
    for (int n = 0; n < output_grid_outputs(image); ++n)
        fill_output(image, n, events);
    return image;
}

// The bytes where two images differ, as "block+offset" for the failure message.
std::vector<std::string> differences(const ConfigImage& before, const ConfigImage& after)
{
    std::vector<std::string> found;
    for (const auto& layout : block_layouts()) {
        const auto a = before.block(layout.id);
        const auto b = after.block(layout.id);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                found.push_back(std::string(layout.name) + "+" + std::to_string(i));
    }
    return found;
}

struct ModelCase {
    int code;
    int input_count;
};
// Model 5 runs with both 8 and 12 inputs, since the input count moves where restore texts start.
const ModelCase kModels[] = {{2, 8}, {3, 8}, {4, 8}, {5, 8}, {5, 12}, {6, 8}};

TEST(InputOutputGrids, SpreadThenGatherKeepsADirtiedImage)
{
    for (const auto& m : kModels) {
        const ConfigImage before = dirtied_image(m.code, m.input_count);
        ConfigImage image = before;
        spread_then_gather(image);
        EXPECT_EQ(differences(before, image), std::vector<std::string>{}) << "model " << m.code;
    }
}

// A new image holds 0 in the flash flags, which no check box shows: the first gather stores
// "0" (48) for them and changes nothing else; from then on the image stays as it is.
TEST(InputOutputGrids, SpreadThenGatherKeepsNewDefaults)
{
    for (const auto& m : kModels) {
        ConfigImage before = new_image(m.code);
        before.set_extended_input_count(m.input_count);
        ConfigImage image = before;
        spread_then_gather(image);
        const std::string inputs(block_layout(BlockId::ExtendedInputs).name);
        std::vector<std::string> expected;
        for (int n = 0; n < input_grid_inputs(before); ++n)
            expected.push_back(inputs + "+" + std::to_string(60 * n + 4));
        EXPECT_EQ(differences(before, image), expected) << "model " << m.code;
        for (int n = 0; n < input_grid_inputs(before); ++n)
            EXPECT_EQ(image.record(BlockId::ExtendedInputs, static_cast<std::size_t>(n)).get(extended_input::flash), 48u);

        // A second pass must change nothing once every flash byte holds 48.
        const ConfigImage settled = image;
        spread_then_gather(image);
        EXPECT_EQ(image, settled) << "model " << m.code;
    }
}

TEST(InputOutputGrids, InputCellsIntoTheRecord)
{
    // Twelve inputs, so restore texts start at slot 12.
    ConfigImage image = new_image(5);
    image.set_extended_input_count(12);
    const EditorTexts texts = editor_texts(5, key_text);
    InputRow row = spread_input(image, texts, 2);
    // A new model-5 record shows NO, the first type key, 500 ms and eight phone boxes.
    EXPECT_EQ(row.polarity, "NO");
    EXPECT_EQ(row.type, "#124");
    EXPECT_EQ(row.response_ms, 500);
    EXPECT_EQ(row.sms_phones.size(), 8u);

    // Cells are set past their limits or outside their lists to see how gather_input stores each
    // one.
    row.polarity = "polarity nobody offers";
    row.type = "#348";
    row.response_ms = 1250;
    row.violation = "A violation message longer than twenty";
    row.restore = "Restored";
    row.voice_codes = "1,2,M";
    row.flash = true;
    row.night = true;
    row.lock_minutes = 400;
    row.sms_phones[7] = true;
    row.call_phones[0] = true;
    gather_input(image, texts, 2, row);

    const auto record = image.record(BlockId::ExtendedInputs, 2);
    // An unknown polarity text stores 255. 1250 ms stores 5 and lock time 400 is held to 360.
    // Voice codes lose separators and come out lowercase as "12m". The flash box stores 70, phones
    // 8 and 1 set 0x80 and 0x01, and the violation text keeps its first 20 characters.
    EXPECT_EQ(record.get(extended_input::polarity), 255u);
    EXPECT_EQ(record.get(extended_input::type), 6u);
    EXPECT_EQ(record.get(extended_input::response_time), 5u);
    EXPECT_EQ(record.text(extended_input::voice_codes), "12m");
    EXPECT_EQ(record.get(extended_input::flash), 70u);
    EXPECT_EQ(record.get(extended_input::night), 1u);
    EXPECT_EQ(record.get(extended_input::lock_time), 360u);
    EXPECT_EQ(record.get(extended_input::sms_mask), 0x80u);
    EXPECT_EQ(record.get(extended_input::call_mask), 0x01u);
    EXPECT_EQ(image.record(BlockId::ExtendedInputTexts, 2).text(slot::extended_input_text), "A violation message ");
    // The restore text goes to slot 12 + 2 because this image has twelve inputs.
    EXPECT_EQ(image.record(BlockId::ExtendedInputTexts, 12 + 2).text(slot::extended_input_text), "Restored");

    const InputRow shown = spread_input(image, texts, 2);
    EXPECT_EQ(shown.polarity, "????");
    EXPECT_EQ(shown.voice_codes, "1,2,m");
    EXPECT_EQ(shown.violation, "A violation message ");
}

TEST(InputOutputGrids, Model4MasksGoToTheThirtyPhoneMasks)
{
    ConfigImage image = new_image(4);
    const EditorTexts texts = editor_texts(4, key_text);
    InputRow row = spread_input(image, texts, 3);
    // Model 4 shows thirty phone boxes per input; set boxes go to the PhoneMasks table at the
    // input's index, so the record's own masks and night flag stay zero.
    ASSERT_EQ(row.sms_phones.size(), 30u);
    row.sms_phones[29] = true;
    row.call_phones[8] = true;
    row.night = true;  // model 4 has no night column
    gather_input(image, texts, 3, row);

    const auto masks = image.view(BlockId::PhoneMasks);
    EXPECT_EQ(masks.get(phone_masks::sms_mask, 3), 1u << 29);
    EXPECT_EQ(masks.get(phone_masks::call_mask, 3), 1u << 8);
    const auto record = image.record(BlockId::ExtendedInputs, 3);
    EXPECT_EQ(record.get(extended_input::sms_mask), 0u);
    EXPECT_EQ(record.get(extended_input::call_mask), 0u);
    EXPECT_EQ(record.get(extended_input::night), 0u);
}

TEST(InputOutputGrids, OutputCellsIntoTheRecord)
{
    struct Case {
        int code;
        int output;
        int last_event_bit;  // the model's last check-list item
    };
    const Case cases[] = {{2, 0, 10}, {3, 1, 11}, {4, 2, 10}, {5, 6, 14}, {6, 3, 3}};
    for (const auto& c : cases) {
        ConfigImage image = new_image(c.code);
        const EditorTexts texts = editor_texts(c.code, key_text);
        const BlockId block = c.output < 4 ? BlockId::ExtendedOutputs : BlockId::Outputs58;
        const auto record = image.record(block, static_cast<std::size_t>(c.output % 4));
        record.set(extended_output::unused_0, 7);
        record.set_text(extended_output::dtmf_on, "4321");

        OutputColumn column = spread_output(image, texts, c.output);
        // TOGGLE is no operation entry, 70000 s exceeds 65535, and the DTMF code has six digits,
        // so each limit gets exercised.
        column.polarity = "NC";
        column.operation = "TOGGLE";
        column.time_s = 70000;
        column.sms_on = "Gate open";
        column.dtmf_on = "123456";
        column.code_required = true;
        column.control_function = 2;
        column.control[11] = true;
        column.clip_phones[7] = true;
        column.clip_all = true;
        column.clip_list = true;
        column.events.back() = true;
        gather_output(image, texts, c.output, column);

        const ModelInfo& model = model_info(c.code);
        EXPECT_EQ(record.get(extended_output::polarity), 1u) << c.code;
        EXPECT_EQ(record.get(extended_output::operation), 255u) << c.code;
        EXPECT_EQ(record.get(extended_output::time), 65535u) << c.code;
        EXPECT_EQ(record.text(extended_output::sms_on), "Gate open") << c.code;
        // With DTMF codes, six digits keep four; without them, the stored text ends up empty, the
        // 4321 set before included.
        EXPECT_EQ(record.text(extended_output::dtmf_on), model.dtmf_codes ? "1234" : "") << c.code;
        // The same cells give 0x15 on every model.
        EXPECT_EQ(record.get(extended_output::flags), 0x15u) << c.code;
        EXPECT_EQ(record.get(extended_output::control_mask), 0x800u) << c.code;
        EXPECT_EQ(record.get(extended_output::clip_mask), 0x80u) << c.code;
        EXPECT_EQ(record.get(extended_output::clip_list), model.phone_masks_30 ? 1u : 0u) << c.code;
        // events.back() is the model's last event: bit 14 on model 5, bit 3 on model 6 with its
        // four events.
        EXPECT_EQ(record.get(extended_output::sources), 1u << c.last_event_bit) << c.code;
        // A byte with no cell keeps the 7 it held before the spread.
        EXPECT_EQ(record.get(extended_output::unused_0), 7u) << c.code;
        EXPECT_EQ(spread_output(image, texts, c.output).operation, "????") << c.code;
    }
}

// A value the lists do not know shows as "????" and comes back unchanged when the row is
// gathered for another cell's sake; a text the user chose that is not in the list stores 255.
TEST(InputOutputGrids, UnknownIndexesSurviveAGather)
{
    ConfigImage image = new_image(2);
    const EditorTexts texts = editor_texts(2, key_text);
    const auto input = image.record(BlockId::ExtendedInputs, 1);
    // 6 is past the six polarities, 250 past the seven types, and 3 below past the two output
    // operations.
    input.set(extended_input::polarity, 6);
    input.set(extended_input::type, 250);
    const auto output = image.record(BlockId::ExtendedOutputs, 1);
    output.set(extended_output::operation, 3);

    InputRow row = spread_input(image, texts, 1);
    EXPECT_EQ(row.polarity, "????");
    EXPECT_EQ(row.type, "????");
    row.flash = true;
    gather_input(image, texts, 1, row);
    EXPECT_EQ(input.get(extended_input::polarity), 6u);
    EXPECT_EQ(input.get(extended_input::type), 250u);

    OutputColumn column = spread_output(image, texts, 1);
    EXPECT_EQ(column.operation, "????");
    gather_output(image, texts, 1, column);
    EXPECT_EQ(output.get(extended_output::operation), 3u);
}

}  // namespace
}  // namespace lumtar
