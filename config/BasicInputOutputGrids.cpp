/*
 * Converts between the configuration image and the editor rows for inputs 1-4, expander inputs 5-8
 * and outputs 1-3. Spread functions read a record's fields, turning indexes into list texts, bit
 * masks into per-phone or per-event columns, and stored times into editor units. Gather functions
 * do the reverse into the same record, keeping bits the editor does not own. Violation and restore
 * texts do not live in the input records. They sit in numbered slots of one text block shared by
 * both input sets.
 */
#include "config/BasicInputOutputGrids.h"

#include <algorithm>
#include <cstdint>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

constexpr std::size_t kPhoneBits = kBasicInputPhones;
// With four phones the mask is 0x0F.
constexpr std::uint32_t kPhoneMask = (1u << kPhoneBits) - 1;
constexpr int kClipSource = 1;
constexpr int kMillisecondsPerSecond = 1000;

// Plain texts of inputs 1-8: violation texts of 1-4, restore texts of 1-4, then the same for
// the expander inputs 5-8.
constexpr std::size_t kRestoreSlots = 4;
// Text slots: the violation of input i is at i and its restore at 4 + i; the expander violation is
// at 8 + i and its restore at 12 + i. For example, expander input 2 uses slots 10 and 14.
constexpr std::size_t kExpanderSlots = 8;

std::string plain_text(const ConfigImage& image, std::size_t slot)
{
    return image.record(BlockId::InputTexts, slot).text(slot::input_text);
}

void set_plain_text(ConfigImage& image, std::size_t slot, const std::string& text, std::size_t characters)
{
    image.record(BlockId::InputTexts, slot).set_text(slot::input_text, cut_text(text, characters));
}

// Phone masks keep the bits above phone 4 as they are.
std::uint32_t with_phones(std::uint32_t stored, const std::vector<bool>& phones)
{
    // Example: stored 0xF3 with new phone bits 0x09 gives 0xF9.
    return (stored & ~kPhoneMask) | (mask_from_columns(phones) & kPhoneMask);
}

// A polarity that is not in the list is stored as 0 (the first entry).
std::uint8_t gathered_polarity(std::span<const std::string> list, std::string_view text, std::uint32_t stored)
{
    // kUnknownIndex is kept only when the text is the unknown text itself. A stored unknown
    // polarity therefore survives a round trip, while any other unmatched text becomes 0.
    const std::uint8_t index = gathered_index(list, text, stored);
    return index == kUnknownIndex && text != kUnknownText ? 0 : index;
}

int mono_seconds(std::uint32_t milliseconds)
{
    // Whole seconds, rounded down and capped at the maximum; for example, 2500 ms shows as 2, and
    // gathering then writes 2000 back.
    return static_cast<int>(std::min<std::uint32_t>(milliseconds / kMillisecondsPerSecond, kBasicOutputMaxSeconds));
}

}  // namespace

std::size_t basic_input_message_characters(const ConfigImage& image)
{
    // Reads the expander flag at the moment of the call, so a gather after the flag changes cuts
    // texts to the new length.
    return basic_input_message_limit(image.expander());
}

BasicInputRow spread_basic_input(const ConfigImage& image, const EditorTexts& texts, int input)
{
    const auto index = static_cast<std::size_t>(input);
    const auto record = image.record(BlockId::Inputs, index);
    return {
        .polarity = text_of_index(texts.basic_polarities, record.get(fields::input::polarity)),
        .type = text_of_index(texts.basic_types, record.get(fields::input::type)),
        .response_ms = response_time_ms(record.get(fields::input::response_time)),
        .violation = plain_text(image, index),
        .restore = plain_text(image, kRestoreSlots + index),
        .flash = record.get(fields::input::flash) == kFlashOn,
        .sms_phones = columns_from_mask(record.get(fields::input::sms_mask), kPhoneBits),
        .call_phones = columns_from_mask(record.get(fields::input::call_mask), kPhoneBits),
    };
}

void gather_basic_input(ConfigImage& image, const EditorTexts& texts, int input, const BasicInputRow& row)
{
    const auto index = static_cast<std::size_t>(input);
    const auto record = image.record(BlockId::Inputs, index);
    record.set(fields::input::polarity,
               gathered_polarity(texts.basic_polarities, row.polarity, record.get(fields::input::polarity)));
    record.set(fields::input::type, gathered_index(texts.basic_types, row.type, record.get(fields::input::type)));
    record.set(fields::input::response_time, response_time_units(row.response_ms));
    record.set(fields::input::flash, flash_byte(row.flash));
    record.set(fields::input::sms_mask, with_phones(record.get(fields::input::sms_mask), row.sms_phones));
    record.set(fields::input::call_mask, with_phones(record.get(fields::input::call_mask), row.call_phones));
    // Both texts are cut to 20 or 10 characters, by the expander flag now in the image.
    const std::size_t characters = basic_input_message_characters(image);
    set_plain_text(image, index, row.violation, characters);
    set_plain_text(image, kRestoreSlots + index, row.restore, characters);
}

BasicInputRow spread_expander_input(const ConfigImage& image, const EditorTexts& texts, int input)
{
    const auto index = static_cast<std::size_t>(input);
    const auto record = image.record(BlockId::ExpanderInputs, index);
    return {
        .polarity = text_of_index(texts.expander_polarities, record.get(expander_input::polarity)),
        .type = text_of_index(texts.basic_types, record.get(expander_input::type)),
        .response_ms = response_time_ms(record.get(expander_input::response_time)),
        .violation = plain_text(image, kExpanderSlots + index),
        .restore = plain_text(image, kExpanderSlots + kRestoreSlots + index),
        .flash = record.get(expander_input::flash) == kFlashOn,
        .sms_phones = columns_from_mask(record.get(expander_input::sms_mask), kPhoneBits),
        .call_phones = columns_from_mask(record.get(expander_input::call_mask), kPhoneBits),
    };
}

void gather_expander_input(ConfigImage& image, const EditorTexts& texts, int input, const BasicInputRow& row)
{
    const auto index = static_cast<std::size_t>(input);
    const auto record = image.record(BlockId::ExpanderInputs, index);
    record.set(expander_input::polarity,
               gathered_polarity(texts.expander_polarities, row.polarity, record.get(expander_input::polarity)));
    record.set(expander_input::type, gathered_index(texts.basic_types, row.type, record.get(expander_input::type)));
    record.set(expander_input::response_time, response_time_units(row.response_ms));
    record.set(expander_input::flash, flash_byte(row.flash));
    record.set(expander_input::sms_mask, with_phones(record.get(expander_input::sms_mask), row.sms_phones));
    record.set(expander_input::call_mask, with_phones(record.get(expander_input::call_mask), row.call_phones));
    // Expander texts always use the fixed expander length, whatever the flag.
    set_plain_text(image, kExpanderSlots + index, row.violation, kExpanderMessageCharacters);
    set_plain_text(image, kExpanderSlots + kRestoreSlots + index, row.restore, kExpanderMessageCharacters);
}

bool basic_output_has_source(int output, int source)
{
    // Only source 1, the CLIP source, is limited: it belongs to output index 0 alone. For example,
    // output 2 with source 1 gives false.
    return source != kClipSource || output == 0;
}

BasicOutputRow spread_basic_output(const ConfigImage& image, const EditorTexts& texts, int output)
{
    // The source columns number as many as the event list has entries, so mask bits above that are
    // not shown.
    const auto record = image.record(BlockId::BasicOutputs, static_cast<std::size_t>(output));
    return {
        .polarity = text_of_index(texts.output_polarities, record.get(basic_output::polarity)),
        .mode = text_of_index(texts.output_operations, record.get(basic_output::mode)),
        .mono_seconds = mono_seconds(record.get(basic_output::mono_time)),
        .sources = columns_from_mask(record.get(basic_output::sources), texts.basic_output_events.size()),
    };
}

void gather_basic_output(ConfigImage& image, const EditorTexts& texts, int output, const BasicOutputRow& row)
{
    const auto record = image.record(BlockId::BasicOutputs, static_cast<std::size_t>(output));
    record.set(basic_output::polarity,
               gathered_polarity(texts.output_polarities, row.polarity, record.get(basic_output::polarity)));
    record.set(basic_output::mode, gathered_index(texts.output_operations, row.mode, record.get(basic_output::mode)));
    record.set(basic_output::mono_time,
               static_cast<std::uint32_t>(std::clamp(row.mono_seconds, 0, kBasicOutputMaxSeconds)) *
                   kMillisecondsPerSecond);
    std::uint32_t sources = record.get(basic_output::sources);
    // Only bits covered by both the row and the event list are written; higher bits keep their
    // stored values.
    for (std::size_t bit = 0; bit < row.sources.size() && bit < texts.basic_output_events.size(); ++bit) {
        // For outputs other than the first, the CLIP bit is left as stored.
        if (!basic_output_has_source(output, static_cast<int>(bit)))
            continue;
        // Sets or clears just this one bit, leaving the others in sources as they are.
        sources = row.sources[bit] ? sources | (1u << bit) : sources & ~(1u << bit);
    }
    record.set(basic_output::sources, sources);
}

}  // namespace lumtar
