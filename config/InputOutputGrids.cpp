/*
 * Moves the extended input and output records of a ConfigImage into editor grid rows and columns
 * and back, using the cell rules of InputOutputRules. The spread functions read record fields and
 * turn indexes, masks and codes into cell values, and the gather functions write cell values into
 * the same fields. The layout comes from the ModelInfo of the image's model code: phone_masks_30
 * moves input masks into the PhoneMasks block, and outputs 0-3 sit in ExtendedOutputs while 4-7
 * sit in Outputs58. Restore text slots follow input_grid_inputs, so the extended input count must
 * stay the same between spreading and gathering or restore texts land in other slots.
 */
#include "config/InputOutputGrids.h"

#include <algorithm>
#include <cstdint>

#include "base/ModelTable.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

// Phone columns of the SMS and call masks; models with phone_masks_30 use 30 instead.
constexpr std::size_t kMaskPhones = 8;
constexpr std::size_t kMaskPhones30 = 30;
// gather_output keeps only the low 12 bits of the control mask, one per column here.
constexpr std::size_t kControlColumns = 12;  // I1-I8, then four outputs
constexpr std::size_t kClipPhones = 8;
// Outputs per block: output 5 is record 5 % 4 = 1 of Outputs58, and output 2 is record 2 of
// ExtendedOutputs.
constexpr int kOutputsPerBlock = 4;
// gather_output clamps the output time into 0 to this bound.
constexpr std::uint32_t kMaxOutputTime = 0xFFFF;

const ModelInfo& model_of(const ConfigImage& image)
{
    return model_info(image.model_code());
}

// Plain texts sit by the shown input count: violation texts first, then restore texts.
std::size_t violation_slot(int input)
{
    return static_cast<std::size_t>(input);
}

std::size_t restore_slot(const ConfigImage& image, int input)
{
    // Restore texts follow all violation texts: with 6 inputs shown, input 2's restore text is
    // slot 6 + 2 = 8.
    return static_cast<std::size_t>(input_grid_inputs(image) + input);
}

std::size_t mask_columns(const ModelInfo& model)
{
    return model.phone_masks_30 ? kMaskPhones30 : kMaskPhones;
}

FieldView output_record(ConfigImage& image, int output)
{
    // Outputs below 4 come from ExtendedOutputs and the rest from Outputs58, at the same record
    // index for each block.
    const BlockId block = output < kOutputsPerBlock ? BlockId::ExtendedOutputs : BlockId::Outputs58;
    return image.record(block, static_cast<std::size_t>(output % kOutputsPerBlock));
}

ConstFieldView output_record(const ConfigImage& image, int output)
{
    const BlockId block = output < kOutputsPerBlock ? BlockId::ExtendedOutputs : BlockId::Outputs58;
    return image.record(block, static_cast<std::size_t>(output % kOutputsPerBlock));
}

void spread_input_masks(const ConfigImage& image, int input, InputRow& row)
{
    const ModelInfo& model = model_of(image);
    const std::size_t columns = mask_columns(model);
    const auto index = static_cast<std::size_t>(input);
    // With 30-phone masks, each input's masks are indexed entries of the PhoneMasks view, not
    // fields of the input record.
    if (model.phone_masks_30) {
        const auto masks = image.view(BlockId::PhoneMasks);
        row.sms_phones = columns_from_mask(masks.get(phone_masks::sms_mask, index), columns);
        row.call_phones = columns_from_mask(masks.get(phone_masks::call_mask, index), columns);
        return;
    }
    // Other models keep the masks in the input record, giving 8 columns.
    const auto record = image.record(BlockId::ExtendedInputs, index);
    row.sms_phones = columns_from_mask(record.get(extended_input::sms_mask), columns);
    row.call_phones = columns_from_mask(record.get(extended_input::call_mask), columns);
}

void gather_input_masks(ConfigImage& image, int input, const InputRow& row)
{
    const auto index = static_cast<std::size_t>(input);
    if (model_of(image).phone_masks_30) {
        const auto masks = image.view(BlockId::PhoneMasks);
        masks.set(phone_masks::sms_mask, mask_from_columns(row.sms_phones), index);
        masks.set(phone_masks::call_mask, mask_from_columns(row.call_phones), index);
        return;
    }
    const auto record = image.record(BlockId::ExtendedInputs, index);
    // The record masks hold only the low 8 bits, so any columns past the eighth are dropped.
    record.set(extended_input::sms_mask, mask_from_columns(row.sms_phones) & 0xFFu);
    record.set(extended_input::call_mask, mask_from_columns(row.call_phones) & 0xFFu);
}

}  // namespace

int input_grid_inputs(const ConfigImage& image)
{
    // Keeps the image's count between 1 and the model's packed_extended_inputs, or exactly 1 when
    // that is below 1. A count of 0 shows 1 input, and a count of 12 with 8 packed inputs shows 8.
    return std::clamp(image.extended_input_count(), 1, std::max(1, model_of(image).packed_extended_inputs));
}

int output_grid_outputs(const ConfigImage& image)
{
    // Models with outputs_5_8 show a second block of 4 outputs.
    return model_of(image).outputs_5_8 ? 2 * kOutputsPerBlock : kOutputsPerBlock;
}

InputRow spread_input(const ConfigImage& image, const EditorTexts& texts, int input)
{
    const auto record = image.record(BlockId::ExtendedInputs, static_cast<std::size_t>(input));
    // Plain texts are read from ExtendedInputTexts records by slot, not from the input record.
    const auto plain = [&](std::size_t slot) {
        return image.record(BlockId::ExtendedInputTexts, slot).text(slot::extended_input_text);
    };
    InputRow row;
    row.polarity = text_of_index(texts.input_polarities, record.get(extended_input::polarity));
    row.type = text_of_index(texts.input_types, record.get(extended_input::type));
    row.response_ms = response_time_ms(record.get(extended_input::response_time));
    row.violation = plain(violation_slot(input));
    row.restore = plain(restore_slot(image, input));
    row.flash = record.get(extended_input::flash) == kFlashOn;
    row.lock_minutes = static_cast<int>(record.get(extended_input::lock_time));
    row.voice_codes = voice_codes_cell(record.text(extended_input::voice_codes));
    // Models without accessory_blocks always show night as false, whatever the stored byte.
    row.night = model_of(image).accessory_blocks && record.get(extended_input::night) == 1;
    spread_input_masks(image, input, row);
    return row;
}

void gather_input(ConfigImage& image, const EditorTexts& texts, int input, const InputRow& row)
{
    const auto record = image.record(BlockId::ExtendedInputs, static_cast<std::size_t>(input));
    // The stored index is passed along with the cell text, so gathered_index receives both.
    record.set(extended_input::polarity,
               gathered_index(texts.input_polarities, row.polarity, record.get(extended_input::polarity)));
    record.set(extended_input::type, gathered_index(texts.input_types, row.type, record.get(extended_input::type)));
    record.set(extended_input::flash, flash_byte(row.flash));
    // Only models with accessory_blocks get the night byte written; other models keep their stored
    // byte.
    if (model_of(image).accessory_blocks)
        record.set(extended_input::night, row.night ? 1u : 0u);
    const auto set_plain = [&](std::size_t slot, const std::string& text) {
        image.record(BlockId::ExtendedInputTexts, slot)
            .set_text(slot::extended_input_text, cut_text(text, kInputMessageCharacters));
    };
    // Both messages are cut to kInputMessageCharacters (20) before being stored.
    set_plain(violation_slot(input), row.violation);
    set_plain(restore_slot(image, input), row.restore);
    // The milliseconds are clamped to 250-60000 and divided by 250: 1100 ms stores 4 units.
    record.set(extended_input::response_time, response_time_units(row.response_ms));
    record.set(extended_input::lock_time, static_cast<std::uint32_t>(lock_time_minutes(row.lock_minutes)));
    record.set_text(extended_input::voice_codes, reduce_voice_codes(row.voice_codes));
    gather_input_masks(image, input, row);
}

OutputColumn spread_output(const ConfigImage& image, const EditorTexts& texts, int output)
{
    const ModelInfo& model = model_of(image);
    const auto record = output_record(image, output);
    // Code-required, control-function and CLIP-all flags are unpacked from one byte.
    const OutputFlags flags = output_flags(static_cast<std::uint8_t>(record.get(extended_output::flags)));
    OutputColumn column;
    column.polarity = text_of_index(texts.output_polarities, record.get(extended_output::polarity));
    column.operation = text_of_index(texts.output_operations, record.get(extended_output::operation));
    column.time_s = static_cast<int>(record.get(extended_output::time));
    column.sms_on = record.text(extended_output::sms_on);
    column.sms_off = record.text(extended_output::sms_off);
    column.code_required = flags.code_required;
    // DTMF cells stay empty for models without dtmf_codes.
    if (model.dtmf_codes) {
        column.dtmf_on = record.text(extended_output::dtmf_on);
        column.dtmf_off = record.text(extended_output::dtmf_off);
    }
    column.control = columns_from_mask(record.get(extended_output::control_mask), kControlColumns);
    column.control_function = flags.control_function;
    column.clip_phones = columns_from_mask(record.get(extended_output::clip_mask), kClipPhones);
    column.clip_all = flags.clip_all;
    // CLIP list is true only for 30-phone models with a nonzero stored byte.
    column.clip_list = model.phone_masks_30 && record.get(extended_output::clip_list) != 0;
    // Event column count follows the editor's event list length, not the record.
    column.events = columns_from_mask(record.get(extended_output::sources), texts.output_events.size());
    return column;
}

void gather_output(ConfigImage& image, const EditorTexts& texts, int output, const OutputColumn& column)
{
    const ModelInfo& model = model_of(image);
    const auto record = output_record(image, output);
    record.set(extended_output::polarity,
               gathered_index(texts.output_polarities, column.polarity, record.get(extended_output::polarity)));
    record.set(extended_output::operation,
               gathered_index(texts.output_operations, column.operation, record.get(extended_output::operation)));
    // Negative times store 0, and times above 65535 store 65535.
    record.set(extended_output::time, static_cast<std::uint32_t>(std::clamp<int>(column.time_s, 0, kMaxOutputTime)));
    record.set_text(extended_output::sms_on, column.sms_on);
    record.set_text(extended_output::sms_off, column.sms_off);
    // Models without DTMF codes have both DTMF texts written empty.
    record.set_text(extended_output::dtmf_on, model.dtmf_codes ? cut_text(column.dtmf_on, kDtmfCodeCharacters) : "");
    record.set_text(extended_output::dtmf_off, model.dtmf_codes ? cut_text(column.dtmf_off, kDtmfCodeCharacters) : "");
    // The byte is rebuilt from zero, so bits other than 0-2 and 4 are cleared, and
    // control_function keeps its low two bits only.
    record.set(extended_output::flags, output_flags_byte({.code_required = column.code_required,
                                                          .control_function = column.control_function,
                                                          .clip_all = column.clip_all}));
    // Masks are trimmed to their field widths: 12 control columns, 8 CLIP phones, 16 event
    // sources.
    record.set(extended_output::control_mask, mask_from_columns(column.control) & 0xFFFu);
    record.set(extended_output::clip_mask, mask_from_columns(column.clip_phones) & 0xFFu);
    record.set(extended_output::clip_list, model.phone_masks_30 && column.clip_list ? 1u : 0u);
    record.set(extended_output::sources, mask_from_columns(column.events) & 0xFFFFu);
}

std::vector<InputRow> spread_inputs(const ConfigImage& image, const EditorTexts& texts)
{
    std::vector<InputRow> rows;
    // The bound is taken from the image on each pass, and rows come out in input order from 0.
    for (int input = 0; input < input_grid_inputs(image); ++input)
        rows.push_back(spread_input(image, texts, input));
    return rows;
}

void gather_inputs(ConfigImage& image, const EditorTexts& texts, std::span<const InputRow> rows)
{
    // Extra rows are ignored, and inputs without a row keep their stored values.
    const int count = std::min(input_grid_inputs(image), static_cast<int>(rows.size()));
    for (int input = 0; input < count; ++input)
        gather_input(image, texts, input, rows[static_cast<std::size_t>(input)]);
}

std::vector<OutputColumn> spread_outputs(const ConfigImage& image, const EditorTexts& texts)
{
    std::vector<OutputColumn> columns;
    for (int output = 0; output < output_grid_outputs(image); ++output)
        columns.push_back(spread_output(image, texts, output));
    return columns;
}

void gather_outputs(ConfigImage& image, const EditorTexts& texts, std::span<const OutputColumn> columns)
{
    // Same bound as for inputs: only the shorter of the model's outputs and the given columns are
    // written.
    const int count = std::min(output_grid_outputs(image), static_cast<int>(columns.size()));
    for (int output = 0; output < count; ++output)
        gather_output(image, texts, output, columns[static_cast<std::size_t>(output)]);
}

}  // namespace lumtar
