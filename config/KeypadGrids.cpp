/*
 * Converts between a configuration image's two keypad panel records and the values the keypad
 * page's grids edit. spread_keypad reads each panel's record into a KeypadPanel and takes the
 * shared names from one record. gather_keypad writes each panel back, puts the same names into
 * both records, copies the entry and exit times from the options block, and mirrors three option
 * rows per panel into the timers block. Writes clamp numbers to their field ranges and change only
 * the mask bits a grid covers.
 */
#include "config/KeypadGrids.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

constexpr std::uint32_t kU16Max = 0xFFFF;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;
// Bits of the option word and of the input masks that a cell stands for; the others are kept.
constexpr std::uint32_t kOptionBitsMask = (1u << kKeypadOptionBits) - 1;
// Thirteen bits, 0x1FFF: I1-I12 plus O1, the extra bit that the +1 adds.
constexpr std::uint32_t kMaskInputBits = (1u << (kKeypadMaskInputs + 1)) - 1;
constexpr std::uint32_t kChimeOutputBits = (1u << kKeypadChimeOutputs) - 1;

// The tamper options of a panel: option rows 5, 6 and 7, copied into the timers' tail.
struct TamperOption {
    // Zero-based index into KeypadPanel::options, so 4 is option row 5.
    std::size_t option;
    Field tail;
};
constexpr TamperOption kTamperOptions[] = {
    {4, timer::keypad_wrong_password},
    {5, timer::keypad_disconnected},
    {6, timer::keypad_tamper},
};

// Operation codes of the worker that write and read a panel's record.

std::uint32_t clamped(int value, std::uint32_t max)
{
    // Clamps in 64 bits, so neither the signed value nor the unsigned bound is converted first: -5
    // gives 0, and 70000 with max 0xFFFF gives 65535.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, max));
}

KeypadPanel spread_panel(ConstFieldView record)
{
    KeypadPanel panel;
    for (std::size_t n = 0; n < panel.options.size(); ++n)
        panel.options[n] = record.get(keypad::option, n) != 0;
    panel.option_bits = checks_from_mask<kKeypadOptionBits>(record.get(keypad::option_rows));
    panel.alarm_seconds = static_cast<int>(record.get(keypad::alarm_duration));
    panel.first_input_ms = static_cast<int>(record.get(keypad::first_input_response));
    panel.second_input_ms = static_cast<int>(record.get(keypad::second_input_response));
    panel.chime_outputs = checks_from_mask<kKeypadChimeOutputs>(record.get(keypad::chime_outputs));
    panel.chime_inputs = checks_from_mask<kKeypadMaskInputs + 1>(record.get(keypad::chime_inputs));
    panel.light_inputs = checks_from_mask<kKeypadMaskInputs + 1>(record.get(keypad::light_inputs));
    return panel;
}

void gather_panel(FieldView record, const KeypadPanel& panel)
{
    for (std::size_t n = 0; n < panel.options.size(); ++n)
        record.set(keypad::option, panel.options[n] ? 1u : 0u, n);
    // Reads the stored field first, so bits outside `bits` keep their value and only the grid's
    // cells are replaced.
    const auto set_bits = [&](const Field& field, std::uint32_t written, std::uint32_t bits) {
        record.set(field, replace_bits(record.get(field), written, bits));
    };
    set_bits(keypad::option_rows, mask_from_checks(panel.option_bits), kOptionBitsMask);
    // Uses the range's min and max only, so 70000 is stored as 60000.
    record.set(keypad::alarm_duration,
               static_cast<std::uint32_t>(std::clamp(panel.alarm_seconds, kKeypadAlarmSeconds.min,
                                                     kKeypadAlarmSeconds.max)));
    record.set(keypad::first_input_response, clamped(panel.first_input_ms, kU16Max));
    record.set(keypad::second_input_response, clamped(panel.second_input_ms, kU16Max));
    // Written whole, not merged: the eight grid cells fill the field, and the mask drops anything
    // above bit 7.
    record.set(keypad::chime_outputs, mask_from_checks(panel.chime_outputs) & kChimeOutputBits);
    set_bits(keypad::chime_inputs, mask_from_checks(panel.chime_inputs), kMaskInputBits);
    set_bits(keypad::light_inputs, mask_from_checks(panel.light_inputs), kMaskInputBits);
}

void gather_names(FieldView record, const KeypadValues& values)
{
    // Each name is cut to 20 characters. This runs once per panel, so both records end up with
    // identical names.
    record.set_text(keypad::name, cut_text(values.name, kKeypadNameCharacters));
    for (std::size_t n = 0; n < values.input_names.size(); ++n)
        record.set_text(keypad::input_name, cut_text(values.input_names[n], kKeypadNameCharacters), n);
    for (std::size_t n = 0; n < values.output_names.size(); ++n)
        record.set_text(keypad::output_name, cut_text(values.output_names[n], kKeypadNameCharacters), n);
}

// The panels take the entry and exit times of the options, in seconds.
void copy_entry_exit_times(const ConfigImage& image, FieldView record)
{
    const auto options = image.view(BlockId::Options);
    const auto seconds = [&](const Field& field) {
        // The integer division truncates and the cap keeps the result in 16 bits: 30500 ms becomes
        // 30 s.
        return std::min(options.get(field) / kMillisecondsPerSecond, kU16Max);
    };
    record.set(keypad::exit_time, seconds(options::exit_time));
    record.set(keypad::entry_time, seconds(options::entry_time));
}

}  // namespace

KeypadValues spread_keypad(const ConfigImage& image)
{
    KeypadValues values;
    for (std::size_t panel = 0; panel < values.panels.size(); ++panel)
        values.panels[panel] = spread_panel(image.record(BlockId::Keypad, panel));
    // Names come from record 0 when keypad_present(1) holds, otherwise from record 1. After a
    // gather both records hold the same names.
    const auto names = image.record(BlockId::Keypad, image.keypad_present(1) ? 0 : 1);
    values.name = names.text(keypad::name);
    for (std::size_t n = 0; n < values.input_names.size(); ++n)
        values.input_names[n] = names.text(keypad::input_name, n);
    for (std::size_t n = 0; n < values.output_names.size(); ++n)
        values.output_names[n] = names.text(keypad::output_name, n);
    return values;
}

void gather_keypad(ConfigImage& image, const KeypadValues& values)
{
    const auto timers = image.view(BlockId::Timers);
    for (std::size_t panel = 0; panel < values.panels.size(); ++panel) {
        const auto record = image.record(BlockId::Keypad, panel);
        gather_panel(record, values.panels[panel]);
        gather_names(record, values);
        copy_entry_exit_times(image, record);
        // The tail field is indexed by panel, so each panel's rows 5-7 land in its own slot.
        for (const auto& tamper : kTamperOptions)
            timers.set(tamper.tail, values.panels[panel].options[tamper.option] ? 1u : 0u, panel);
    }
}

}  // namespace lumtar
