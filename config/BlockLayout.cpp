/*
 * Describes every block of the configuration image at compile time: size, optional fixed-size
 * records with their fields, and fields after the records. The layout table is indexed directly by
 * BlockId, so static assertions check that it has one entry per block, in enum order, and that
 * every record and field fits inside its block. A prefix sum of the block sizes gives each block's
 * start in the image's single byte store, and the final sum gives the store's size.
 */
#include "config/BlockLayout.h"

#include <array>

#include "config/ImageFields.h"

namespace lumtar {

namespace {

using namespace fields;

// Fields of each 50-byte record of the Inputs block; fields_fit requires each to end within the
// record.
constexpr Field kInputFields[] = {
    input::response_time, input::polarity, input::type, input::call_mask, input::flash, input::sms_mask,
    input::violation_packed_length, input::violation_length, input::violation_packed,
    input::expander_violation_length, input::expander_violation_packed, input::restore_packed_length,
    input::restore_length, input::restore_packed, input::expander_restore_length,
    input::expander_restore_packed};

// Fields of each 28-byte phone record, repeated 30 times to fill the 840-byte Phones block.
constexpr Field kPhoneFields[] = {phone::length, phone::number, phone::digit_count, phone::address_type,
                                  phone::digits};

// Sixteen names for the sixteen 30-byte records of InputTexts (16 × 30 = 480), violations before
// restores for inputs 1-4, then the same for inputs 5-8.
constexpr std::string_view kInputTextNames[] = {
    "violation_1", "violation_2", "violation_3", "violation_4", "restore_1", "restore_2", "restore_3", "restore_4",
    "violation_5", "violation_6", "violation_7", "violation_8", "restore_5", "restore_6", "restore_7", "restore_8"};

// Options and the other blocks built with plain() have no records, so these offsets are block
// offsets and need only end within the block's 64 bytes.
constexpr Field kOptionFields[] = {
    options::test_transmission, options::test_kind, options::arming_options, options::sms_control,
    options::sms_control_code, options::unused_9, options::test_interval, options::test_packed_length,
    options::daily_sms_limit, options::send_retries, options::call_retries, options::clip_mask,
    options::test_hour, options::test_length, options::test_packed, options::sim_pin, options::entry_time,
    options::exit_time, options::call_duration, options::clip_time, options::call_options,
    options::failure_packed_length, options::failure_end_packed_length, options::test_minute};

constexpr Field kSmsCentreFields[] = {sms_centre::digit_count, sms_centre::address_type, sms_centre::digits};

constexpr Field kBasicOutputFields[] = {basic_output::unused_0, basic_output::polarity, basic_output::mode,
                                        basic_output::sources, basic_output::mono_time};

// Shared by FailureSms and FailureEndSms, both 20-byte blocks with the same fields.
constexpr Field kFailureSmsFields[] = {failure_sms::length, failure_sms::packed};

constexpr Field kExpanderInputFields[] = {
    expander_input::polarity, expander_input::type, expander_input::call_mask, expander_input::flash,
    expander_input::sms_mask, expander_input::violation_packed_length, expander_input::restore_packed_length,
    expander_input::response_time};

// Fields of the 9-byte Common block.
constexpr Field kCommonFields[] = {
    common::incoming_calls, common::incoming_call_time, common::clock_correction, common::counting_violations,
    common::counter_reset_time, common::failure_message_limit, common::pin_required, common::sms_wait_time,
    common::serial_sms_on_input4};

// Seven names shared by PsuMessages and PsuTexts, so record i of each has the same name.
constexpr std::string_view kPsuNames[] = {"failure", "failure_end", "mains_loss", "mains_back",
                                          "arming", "disarming", "panic"};
// Fields of each 12-byte message record; seven records take bytes 0-83 of the 85-byte block.
constexpr Field kPsuMessageFields[] = {psu_message::packed_length, psu_message::length, psu_message::packed};
// Sits after the seven records: fields_fit requires its offset to be at least 84 and its end at
// most 85, which leaves only the last byte.
constexpr Field kPsuOptionFields[] = {psu_message::options};

// Fields of each 60-byte record; twelve records give the 720-byte ExtendedInputs block.
constexpr Field kExtendedInputFields[] = {
    extended_input::response_time, extended_input::polarity, extended_input::type, extended_input::call_mask,
    extended_input::flash, extended_input::sms_mask, extended_input::violation_packed_length,
    extended_input::violation_length, extended_input::violation_packed, extended_input::restore_packed_length,
    extended_input::restore_length, extended_input::restore_packed, extended_input::lock_time,
    extended_input::night, extended_input::unused_53, extended_input::voice_codes};

// ExtendedOutputs and Outputs58 use the same 66-byte record fields and differ only in these names.
constexpr std::string_view kOutputNames14[] = {"out1", "out2", "out3", "out4"};
constexpr std::string_view kOutputNames58[] = {"out5", "out6", "out7", "out8"};
constexpr Field kExtendedOutputFields[] = {
    extended_output::unused_0, extended_output::polarity, extended_output::operation, extended_output::clip_mask,
    extended_output::sources, extended_output::time, extended_output::control_mask, extended_output::sms_on,
    extended_output::sms_off, extended_output::dtmf_on, extended_output::dtmf_off, extended_output::flags,
    extended_output::clip_list, extended_output::unused_64};

// The TamperMains block has no records, so these are block offsets within its 92 bytes.
constexpr Field kTamperMainsFields[] = {
    tamper_mains::tamper_length, tamper_mains::tamper_text, tamper_mains::tamper_end_length,
    tamper_mains::tamper_end_text, tamper_mains::mains_loss_packed_length, tamper_mains::mains_loss_length,
    tamper_mains::mains_loss_packed, tamper_mains::mains_back_packed_length, tamper_mains::mains_back_length,
    tamper_mains::mains_back_packed, tamper_mains::tamper_call, tamper_mains::tamper_line,
    tamper_mains::mains_loss_delay};

// Names of the two 30-byte records of MainsTexts.
constexpr std::string_view kMainsNames[] = {"mains_loss", "mains_back"};

constexpr Field kModemFields[] = {modem::password, modem::access, modem::psu_phones_5_8};

constexpr Field kGatewayFields[] = {
    gateway::outgoing_numbers, gateway::options, gateway::byte_a, gateway::byte_b, gateway::prefix_add,
    gateway::prefix_remove, gateway::output_phone, gateway::microphone_gain, gateway::earpiece_gain,
    gateway::table};

constexpr Field kPhoneMaskFields[] = {phone_masks::call_mask, phone_masks::sms_mask};

constexpr Field kOneWireFields[] = {
    onewire::low_threshold, onewire::high_threshold, onewire::low_sms_mask, onewire::high_sms_mask,
    onewire::failure_sms_mask, onewire::options, onewire::hysteresis, onewire::low_voice_codes,
    onewire::high_voice_codes, onewire::failure_voice_codes, onewire::low_packed_length, onewire::low_length,
    onewire::low_packed, onewire::high_packed_length, onewire::high_length, onewire::high_packed,
    onewire::failure_packed_length, onewire::failure_length, onewire::failure_packed};

// Record order in OneWireTexts is high, low, failure.
constexpr std::string_view kOneWireTextNames[] = {"high", "low", "failure"};

constexpr Field kTimerFields[] = {timer::on_hour, timer::on_minute, timer::off_hour, timer::off_minute,
                                  timer::function};
// Follow the four 5-byte timer records, so they must lie in bytes 20-27 of the 28-byte Timers
// block.
constexpr Field kTimerTailFields[] = {timer::keypad_wrong_password, timer::keypad_disconnected,
                                      timer::keypad_tamper, timer::keypad_unused};

constexpr Field kMmsFields[] = {
    mms::activation_mask, mms::send_mask, mms::headline, mms::email, mms::options, mms::counter_limit,
    mms::send_lock, mms::quality, mms::test_pictures, mms::provider_1, mms::provider_2, mms::provider_3,
    mms::provider_4, mms::provider_5, mms::provider_6, mms::provider_flag, mms::sequence_time,
    mms::sequence_input};

// Fields of each 616-byte keypad record; two records cover the first 1232 bytes of the block.
constexpr Field kKeypadFields[] = {
    keypad::name, keypad::present, keypad::alarm_duration, keypad::exit_time, keypad::entry_time,
    keypad::option, keypad::chime_outputs, keypad::chime_inputs, keypad::light_inputs,
    keypad::first_input_response, keypad::second_input_response, keypad::option_rows, keypad::input_name,
    keypad::output_name};

constexpr Field kProgramFields[] = {
    program::model_code, program::ps_variant, program::expander, program::extended_input_count,
    program::power_supply_kind, program::mms_present, program::keypad1_present, program::keypad2_present,
    program::pin_confirmed, program::identification, program::modem_line, program::object_description};

// Wraps a static C array as a span of its full length; the layouts keep such spans, so the arrays
// must have static storage, as these constexpr arrays do.
template <typename T, std::size_t N>
constexpr std::span<const T> all(const T (&array)[N])
{
    return std::span<const T>(array, N);
}

// One-field arrays for blocks or records that hold a single slot; FailureText and FailureEndText
// both use kFailureText.
constexpr Field kInputText[] = {slot::input_text};
constexpr Field kPsuText[] = {slot::psu_text};
constexpr Field kExtendedInputText[] = {slot::extended_input_text};
constexpr Field kMainsText[] = {slot::mains_text};
constexpr Field kOneWireText[] = {slot::onewire_text};
constexpr Field kTestText[] = {slot::test_text};
constexpr Field kFailureText[] = {slot::failure_text};
constexpr Field kSmsCentreText[] = {slot::sms_centre_text};
constexpr Field kReserved[] = {slot::reserved};
constexpr Field kSpare1[] = {slot::spare_file_1};
constexpr Field kSpare2[] = {slot::spare_file_2};
constexpr Field kNotifyRepeat[] = {slot::notify_repeat};
constexpr Field kOptions2[] = {slot::options2};

// A block of fields.
constexpr BlockLayout plain(BlockId id, std::string_view name, std::span<const Field> fields)
{
    // No records: fields_fit then only checks that each field ends within the block size.
    return {id, name, block_size(id), 0, 0, {}, {}, fields};
}

// A block of records, optionally named, and fields after them.
constexpr BlockLayout records(BlockId id, std::string_view name, std::size_t record_size, std::size_t count,
                              std::span<const Field> record_fields, std::span<const std::string_view> names = {},
                              std::span<const Field> fields = {})
{
    // Block size always comes from kBlockSizes, so record_size × count must not exceed it; any
    // bytes after records and fields are carried unchanged.
    return {id, name, block_size(id), record_size, count, names, record_fields, fields};
}

using enum BlockId;

// Must list every block in BlockId order. Records that fill their block exactly include Phones (28
// × 30 = 840), ExtendedInputTexts (40 × 24 = 960) and Reserved (16 × 4 = 64).
constexpr BlockLayout kLayouts[] = {
    records(Inputs, "inputs", 50, 4, all(kInputFields)),
    records(Phones, "phones", 28, 30, all(kPhoneFields)),
    records(InputTexts, "input_texts", 30, 16, all(kInputText), all(kInputTextNames)),
    plain(Options, "options", all(kOptionFields)),
    plain(SmsCentre, "sms_centre", all(kSmsCentreFields)),
    plain(SmsCentreText, "sms_centre_text", all(kSmsCentreText)),
    records(BasicOutputs, "basic_outputs", 8, 3, all(kBasicOutputFields)),
    plain(TestText, "test_text", all(kTestText)),
    plain(FailureText, "failure_text", all(kFailureText)),
    plain(FailureEndText, "failure_end_text", all(kFailureText)),
    plain(FailureSms, "failure_sms", all(kFailureSmsFields)),
    plain(FailureEndSms, "failure_end_sms", all(kFailureSmsFields)),
    records(ExpanderInputs, "expander_inputs", 8, 4, all(kExpanderInputFields)),
    plain(Common, "common", all(kCommonFields)),
    records(PsuMessages, "psu_messages", 12, 7, all(kPsuMessageFields), all(kPsuNames), all(kPsuOptionFields)),
    records(PsuTexts, "psu_texts", 20, 7, all(kPsuText), all(kPsuNames)),
    records(ExtendedInputs, "extended_inputs", 60, 12, all(kExtendedInputFields)),
    records(ExtendedInputTexts, "extended_input_texts", 40, 24, all(kExtendedInputText)),
    records(ExtendedOutputs, "extended_outputs", 66, 4, all(kExtendedOutputFields), all(kOutputNames14)),
    records(Outputs58, "outputs_5_8", 66, 4, all(kExtendedOutputFields), all(kOutputNames58)),
    plain(TamperMains, "tamper_mains", all(kTamperMainsFields)),
    records(MainsTexts, "mains_texts", 30, 2, all(kMainsText), all(kMainsNames)),
    records(Reserved, "reserved", 16, 4, all(kReserved)),
    plain(Modem, "modem", all(kModemFields)),
    plain(SpareFile1, "spare_file_1", all(kSpare1)),
    plain(SpareFile2, "spare_file_2", all(kSpare2)),
    plain(Gateway, "gateway", all(kGatewayFields)),
    plain(PhoneMasks, "phone_masks", all(kPhoneMaskFields)),
    plain(NotifyRepeat, "notify_repeat", all(kNotifyRepeat)),
    plain(Options2, "options2", all(kOptions2)),
    plain(OneWire, "onewire", all(kOneWireFields)),
    records(OneWireTexts, "onewire_texts", 22, 3, all(kOneWireText), all(kOneWireTextNames)),
    records(Timers, "timers", 5, 4, all(kTimerFields), {}, all(kTimerTailFields)),
    plain(Mms, "mms", all(kMmsFields)),
    records(Keypad, "keypad", 616, 2, all(kKeypadFields)),
    plain(Program, "program", all(kProgramFields)),
};

// Adding a BlockId without a layout, or the reverse, stops the build here.
static_assert(std::size(kLayouts) == kBlockCount);

// block_layout indexes kLayouts by the numeric id, so entry i must describe block i.
constexpr bool layouts_in_order()
{
    for (std::size_t i = 0; i < kBlockCount; ++i)
        if (static_cast<std::size_t>(kLayouts[i].id) != i)
            return false;
    return true;
}
// A misordered entry fails compilation instead of returning the wrong block's layout at run time.
static_assert(layouts_in_order());

// Checks, for each layout, that the records fit in the block, that record fields fit in a record,
// and that the other fields lie between the end of the records and the end of the block.
constexpr bool fields_fit()
{
    for (const auto& layout : kLayouts) {
        // For example Keypad: 616 × 2 = 1232 ≤ 2464.
        if (layout.record_size * layout.record_count > layout.size)
            return false;
        for (const auto& field : layout.record_fields)
            if (field.end() > layout.record_size)
                return false;
        for (const auto& field : layout.fields)
            if (field.offset < layout.record_size * layout.record_count || field.end() > layout.size)
                return false;
    }
    return true;
}
static_assert(fields_fit());

// Entry 0 is 0 and entry i + 1 is entry i plus block i's size: Inputs starts at 0, Phones at 200,
// InputTexts at 1040 and Options at 1520.
constexpr std::array<std::size_t, kBlockCount + 1> offsets()
{
    std::array<std::size_t, kBlockCount + 1> result{};
    for (std::size_t i = 0; i < kBlockCount; ++i)
        result[i + 1] = result[i] + kLayouts[i].size;
    return result;
}
// Computed once at compile time; the store offsets never change at run time.
constexpr auto kOffsets = offsets();

}  // namespace

const BlockLayout& block_layout(BlockId id)
{
    // Direct indexing, correct because of layouts_in_order.
    return kLayouts[static_cast<std::size_t>(id)];
}

std::span<const BlockLayout> block_layouts()
{
    return kLayouts;
}

std::size_t block_offset(BlockId id)
{
    // Valid for any block id, since the table has one entry more than there are blocks.
    return kOffsets[static_cast<std::size_t>(id)];
}

std::size_t image_store_size()
{
    // The extra last entry is the sum of all block sizes.
    return kOffsets[kBlockCount];
}

}  // namespace lumtar
