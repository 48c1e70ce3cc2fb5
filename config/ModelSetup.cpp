/*
 * Changes a configuration image when a model is chosen, initialised or detected. Every
 * initialisation zeroes the reset blocks and then writes the defaults. Extended models also get
 * the extended defaults, and the image keeps the identification except its first character.
 * DetectionFlags holds one atomic flag per model code, so the first detection of a model can run
 * its initialiser once, and a menu choice cancels that by clearing the flag. Detection without the
 * initialiser changes only the model code, the PS variant and the accessory state.
 * refresh_keypad_state derives the input count from the keypad flags.
 */
#include "config/ModelSetup.h"

#include <algorithm>
#include <string>

#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "base/ModelTable.h"

namespace lumtar {

namespace {

using namespace fields;

constexpr std::uint32_t kResponseTime500ms = 2;
constexpr int kOutputsWithDefaultTexts = 4;

// Zeroes only record_size × record_count bytes from the start of the block; any bytes after the
// records keep their values.
void zero_records(ConfigImage& image, BlockId id)
{
    const auto& layout = block_layout(id);
    std::ranges::fill(image.block(id).first(layout.record_size * layout.record_count), 0);
}

void zero_reset_blocks(ConfigImage& image)
{
    for (BlockId id : {BlockId::Inputs, BlockId::Phones, BlockId::InputTexts, BlockId::Options, BlockId::SmsCentreText,
                       BlockId::BasicOutputs, BlockId::ExtendedOutputs, BlockId::TestText, BlockId::FailureText,
                       BlockId::FailureEndText, BlockId::ExpanderInputs, BlockId::Mms, BlockId::Outputs58,
                       BlockId::OneWire})
        image.zero(id);
    zero_records(image, BlockId::Timers);
    image.set_expander(false);

    const auto common = image.view(BlockId::Common);
    // These fields are cleared one by one because the rest of the Common block keeps its values.
    for (const Field& field : {common::incoming_calls, common::incoming_call_time, common::clock_correction,
                               common::counting_violations, common::counter_reset_time})
        common.clear(field);

    const auto gateway = image.view(BlockId::Gateway);
    for (const Field& field : {gateway::options, gateway::byte_a, gateway::byte_b, gateway::prefix_add,
                               gateway::prefix_remove})
        gateway.clear(field);
    // Clears every output_phone entry by index, from 0 up to the field's count.
    for (std::size_t n = 0; n < gateway::output_phone.count; ++n)
        gateway.clear(gateway::output_phone, n);
}

// Runs after zero_reset_blocks, so these values replace the zeros just written; calling it first
// would lose them.
void set_reset_defaults(ConfigImage& image)
{
    const auto common = image.view(BlockId::Common);
    common.set(common::sms_wait_time, 15);
    common.set(common::pin_required, 1);

    const auto options = image.view(BlockId::Options);
    options.set(options::test_transmission, 0);
    options.set(options::test_hour, 0);
    options.set(options::test_minute, 1);
    options.set(options::daily_sms_limit, 40);
    options.set(options::send_retries, 3);
    options.set(options::call_duration, 20000);

    // Only the first four input records get the default response time.
    for (std::size_t n = 0; n < 4; ++n)
        image.record(BlockId::Inputs, n).set(input::response_time, kResponseTime500ms);

    const auto mms = image.view(BlockId::Mms);
    mms.set(mms::counter_limit, 10);
    mms.set(mms::quality, 50);

    const auto gateway = image.view(BlockId::Gateway);
    gateway.set(gateway::outgoing_numbers, 1);
    gateway.set(gateway::microphone_gain, 3);
    gateway.set(gateway::earpiece_gain, 99);

    image.set_pin_confirmed(false);
    image.set_object_description({});
}

// Sets the PS variant and the input count before the initialiser runs. It also clears the model's
// detection flag, so a later detection of the same code cannot reinitialise the image and
// overwrite the user's choice.
void choose(ConfigImage& image, const MenuEntry& entry, bool set_input_count, DetectionFlags* flags)
{
    image.set_ps_variant(entry.ps_variant);
    if (set_input_count)
        image.set_extended_input_count(ConfigImage::kStandardInputCount);
    if (flags)
        flags->clear(entry.code);
    initialise_model(image, entry.code);
}

}  // namespace

void reset_to_defaults(ConfigImage& image)
{
    zero_reset_blocks(image);
    set_reset_defaults(image);
}

void apply_extended_defaults(ConfigImage& image)
{
    for (BlockId id : {BlockId::ExtendedInputs, BlockId::ExtendedInputTexts, BlockId::Phones,
                       BlockId::ExtendedOutputs, BlockId::Outputs58})
        image.zero(id);
    const auto& inputs = block_layout(BlockId::ExtendedInputs);
    for (std::size_t n = 0; n < inputs.record_count; ++n) {
        const auto record = image.record(BlockId::ExtendedInputs, n);
        record.set(extended_input::response_time, kResponseTime500ms);
        record.set(extended_input::lock_time, 0);
    }
    for (int n = 0; n < kOutputsWithDefaultTexts; ++n) {
        const auto record = image.record(BlockId::ExtendedOutputs, static_cast<std::size_t>(n));
        record.set_text(extended_output::sms_on, "On" + std::to_string(n + 1));
        record.set_text(extended_output::sms_off, "Off" + std::to_string(n + 1));
    }
    const auto tamper = image.view(BlockId::TamperMains);
    tamper.set(tamper_mains::tamper_call, 0);
    tamper.set(tamper_mains::tamper_line, 1);
    tamper.set(tamper_mains::mains_loss_delay, 0);
}

void initialise_model(ConfigImage& image, int code)
{
    const ModelInfo& model = model_info(code);
    // Stores model.code rather than the argument, so the image holds the code model_info resolved.
    image.set_model_code(model.code);
    reset_to_defaults(image);
    if (!model.basic_io)
        apply_extended_defaults(image);
    // Clears only the first identification character and writes the other three back unchanged.
    auto identification = image.identification();
    identification[0] = 0;
    image.set_identification(identification);
    if (model.clears_accessories) {
        image.set_mms_present(false);
        image.set_keypad_present(1, false);
        image.set_keypad_present(2, false);
    }
}

DetectionFlags::DetectionFlags()
{
    // Codes 0 and 1 start cleared, and every code from 2 up starts pending.
    for (int code = 0; code < kModelCount; ++code)
        flags_[static_cast<std::size_t>(code)] = code >= 2;
}

bool DetectionFlags::pending(int code) const
{
    // A code outside 0 to kModelCount - 1 gives false instead of indexing out of range.
    return code >= 0 && code < kModelCount && flags_[static_cast<std::size_t>(code)].load();
}

bool DetectionFlags::take(int code)
{
    // exchange reads and clears in one atomic step, so if two threads call take at once only one
    // of them sees true and runs the initialiser.
    return code >= 0 && code < kModelCount && flags_[static_cast<std::size_t>(code)].exchange(false);
}

void DetectionFlags::clear(int code)
{
    if (code >= 0 && code < kModelCount)
        flags_[static_cast<std::size_t>(code)] = false;
}

void choose_menu_entry(ConfigImage& image, const MenuEntry& entry, DetectionFlags* flags)
{
    choose(image, entry, entry.sets_input_count, flags);
}

void choose_model_entry(ConfigImage& image, const MenuEntry& entry, DetectionFlags* flags)
{
    choose(image, entry, false, flags);
}

// Unlike initialise_model, this leaves the configuration blocks untouched.
void apply_detected_model(ConfigImage& image, int code, bool ps_variant)
{
    const ModelInfo& model = model_info(code);
    image.set_model_code(model.code);
    image.set_ps_variant(ps_variant);
    if (model.clears_accessories) {
        image.set_mms_present(false);
        image.set_keypad_present(1, false);
        image.set_keypad_present(2, false);
    }
    if (model.detection_sets_input_count)
        image.set_extended_input_count(ConfigImage::kStandardInputCount);
}

void refresh_keypad_state(ConfigImage& image, bool clear_records)
{
    if (clear_records)
        zero_records(image, BlockId::Keypad);
    // Display 1 is written to record 0 and display 2 to record 1.
    for (int display = 1; display <= 2; ++display)
        image.record(BlockId::Keypad, static_cast<std::size_t>(display - 1))
            .set(keypad::present, image.keypad_present(display) ? 1 : 0);
    // Models without accessory blocks keep their input count.
    if (!model_info(image.model_code()).accessory_blocks)
        return;
    // Display 2 wins: with display 2 present the count is 12 whether or not display 1 is; with
    // only display 1 it is 10; with neither it is kStandardInputCount.
    int count = ConfigImage::kStandardInputCount;
    if (image.keypad_present(2))
        count = 12;
    else if (image.keypad_present(1))
        count = 10;
    image.set_extended_input_count(count);
}

}  // namespace lumtar
