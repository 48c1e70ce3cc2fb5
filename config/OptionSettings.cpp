/*
 * Moves the options page between a ConfigImage and OptionValues. Numbers are table-driven: each
 * kNumbers entry names its block, field, range, member, scale and the model capability it needs.
 * spread_options reads every entry and clamps it, while gather_options writes only the entries the
 * model has. The remaining groups (test and sending, incoming calls, common flags, tamper and
 * modem, options 2) are handled by paired spread and gather helpers. gather_options calls these
 * helpers in a fixed order and writes the PIN-required byte last. List positions are clamped to
 * their list on both read and write.
 */
#include "config/OptionSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

// A control's position in these arrays is the value stored for it.
constexpr ListItem kTestSchedules[] = {{ids::kTestEveryHours, {}}, {ids::kTestDaily, {}}};
constexpr ListItem kTestKinds[] = {{-1, "SMS"}, {-1, "CLIP"}, {ids::kTestStatus, {}}, {-1, "MMS"}};
constexpr ListItem kIncomingCalls[] = {
    {ids::kCallNoReaction, {}}, {ids::kCallRejectCallBack, {}}, {ids::kCallReject, {}}, {ids::kCallAnswer, {}}};
// incoming_call_list returns only this many leading entries for models with four phones or fewer.
constexpr std::size_t kFourPhoneIncomingCalls = 3;  // no "answer"

// The SMS control byte is 255 when the code has its full four characters, and 0 otherwise.
constexpr std::uint32_t kSmsControlOn = 255;
constexpr int kMillisecondsPerSecond = 1000;
constexpr unsigned kIncomingCallShift = 4;  // options.call_options bits 4-7
constexpr std::uint32_t kBit0 = 1;
constexpr std::uint32_t kBit1 = 2;
// Bit index of the CLIP "any" flag, above the phone bits 0-3.
constexpr unsigned kClipAnyBit = 4;

using ModelNeed = bool ModelInfo::*;

// A number of the options page: its field, the control's range and the unit the field holds
// (times are edited in seconds and stored in milliseconds). Written only when the model has
// what `need` names (all models when null).
struct NumberOption {
    BlockId block;
    Field field;
    Range range;
    // Member of OptionValues that the control edits.
    int OptionValues::*value;
    // Factor from the edited unit to the stored one: 30 s is stored as 30000.
    int scale = 1;
    // Capability flag of ModelInfo that the model needs for the field to be written.
    ModelNeed need = nullptr;
};

// Each entry writes a distinct field, so the order of entries doesn't change the result.
const NumberOption kNumbers[] = {
    {BlockId::Options, options::test_interval, kTestIntervalHours, &OptionValues::test_interval_hours},
    {BlockId::Options, options::test_hour, kTestHour, &OptionValues::test_hour},
    {BlockId::Options, options::test_minute, kTestMinute, &OptionValues::test_minute},
    {BlockId::Options, options::daily_sms_limit, kDailySmsLimit, &OptionValues::daily_sms_limit},
    {BlockId::Options, options::send_retries, kSendRetries, &OptionValues::send_retries},
    {BlockId::Options, options::call_retries, kCallRetries, &OptionValues::call_retries},
    {BlockId::Options, options::entry_time, kEntryExitSeconds, &OptionValues::entry_s, kMillisecondsPerSecond},
    {BlockId::Options, options::exit_time, kEntryExitSeconds, &OptionValues::exit_s, kMillisecondsPerSecond},
    {BlockId::Options, options::call_duration, kCallDurationSeconds, &OptionValues::call_duration_s,
     kMillisecondsPerSecond},
    {BlockId::Options, options::clip_time, kClipTimeSeconds, &OptionValues::clip_time_s, kMillisecondsPerSecond},
    {BlockId::Common, common::incoming_call_time, kIncomingCallTime, &OptionValues::incoming_call_time, 1,
     &ModelInfo::common_settings},
    {BlockId::Common, common::clock_correction, kClockCorrection, &OptionValues::clock_correction, 1,
     &ModelInfo::common_settings},
    {BlockId::Common, common::counting_violations, kCountingViolations, &OptionValues::counting_violations, 1,
     &ModelInfo::common_settings},
    {BlockId::Common, common::counter_reset_time, kCounterResetTime, &OptionValues::counter_reset_time, 1,
     &ModelInfo::common_settings},
    {BlockId::Common, common::failure_message_limit, kFailureMessageLimit, &OptionValues::failure_message_limit, 1,
     &ModelInfo::common_settings},
    {BlockId::Common, common::sms_wait_time, kSmsWaitSeconds, &OptionValues::sms_wait_s, 1,
     &ModelInfo::common_settings},
    {BlockId::TamperMains, tamper_mains::mains_loss_delay, kMainsLossDelay, &OptionValues::mains_loss_delay, 1,
     &ModelInfo::tamper_and_modem},
    {BlockId::NotifyRepeat, slot::notify_repeat, kNotifyRepeatMinutes, &OptionValues::notify_repeat_minutes, 1,
     &ModelInfo::phone_masks_30},
};

bool model_has(const ModelInfo& model, ModelNeed need)
{
    // A null need means every model writes the field.
    return need == nullptr || model.*need;
}

int stored_number(const ConfigImage& image, const NumberOption& option)
{
    const auto view = image.view(option.block);
    // Signed fields are returned as stored, with no division by the scale.
    if (option.field.kind == FieldKind::Signed)
        return view.get_signed(option.field);
    // Integer division drops any remainder: 1500 stored becomes 1 s.
    return static_cast<int>(view.get(option.field) / static_cast<std::uint32_t>(option.scale));
}

void store_number(ConfigImage& image, const NumberOption& option, int value)
{
    // Clamps in the edited unit before scaling, so 700 s becomes 600 s and is stored as 600000.
    const int kept = option.range.clamp(value) * option.scale;
    image.view(option.block).set(option.field, static_cast<std::uint32_t>(kept));
}

// The index of a list control: a stored value beyond the list shows the last entry.
int list_position(std::uint32_t stored, std::size_t entries)
{
    // Keeps any stored value past the end on the last entry: 7 in a four-entry list gives 3.
    return static_cast<int>(std::min<std::uint32_t>(stored, static_cast<std::uint32_t>(entries - 1)));
}

int clamped_position(int position, std::size_t entries)
{
    // Clamps a position to the list: -1 becomes 0, and 9 in a three-entry list becomes 2.
    return std::clamp(position, 0, static_cast<int>(entries) - 1);
}

std::uint32_t bit(bool on, std::uint32_t mask)
{
    return on ? mask : 0;
}

std::size_t incoming_call_entries(const ConfigImage& image)
{
    // Three entries for up to four phones, four otherwise.
    return incoming_call_list(model_layout(image).incoming_call_phones).size();
}

// The modem password's input mask takes letters and digits and turns the first to upper case.
std::string modem_password(std::string_view typed)
{
    std::string kept;
    // Drops every character that isn't a letter or digit.
    std::ranges::copy_if(typed, std::back_inserter(kept), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    kept = cut_text(kept, kModemPasswordCharacters);
    // An empty result falls back to the default password.
    if (kept.empty())
        return std::string(kDefaultModemPassword);
    // For example, "x!7" becomes "x7" and then "X7".
    kept[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kept[0])));
    return kept;
}

void spread_test_and_sending(const ConfigImage& image, OptionValues& values)
{
    const auto block = image.view(BlockId::Options);
    const std::uint32_t test = block.get(options::test_transmission);
    values.test_on = test != 0;
    // 0 means off, 1 means every given number of hours, 2 means daily, so stored 2 gives position
    // 1, and anything larger also shows the last entry.
    values.test_schedule = test == 0 ? 0 : list_position(test - 1, std::size(kTestSchedules));
    values.test_kind = list_position(block.get(options::test_kind), std::size(kTestKinds));
    values.test_text = image.view(BlockId::TestText).text(slot::test_text);
    const std::uint32_t arming = block.get(options::arming_options);
    values.cancel_on_disarm = (arming & kBit0) != 0;
    values.impulse_line = (arming & kBit1) != 0;
    values.sms_control_code = block.text(options::sms_control_code);
    const std::uint32_t clip = block.get(options::clip_mask);
    for (std::size_t phone = 0; phone < values.clip_phones.size(); ++phone)
        values.clip_phones[phone] = (clip >> phone & 1u) != 0;
    values.clip_any = (clip >> kClipAnyBit & 1u) != 0;
    // Bit 0 of call_options is pulse confirmation; bits 4-7 may hold the incoming-call choice.
    values.pulse_confirmation = (block.get(options::call_options) & kBit0) != 0;
    values.failure_text = image.view(BlockId::FailureText).text(slot::failure_text);
    // Both failure texts use the same slot field, each in its own block.
    values.failure_end_text = image.view(BlockId::FailureEndText).text(slot::failure_text);
}

void gather_test_and_sending(ConfigImage& image, const OptionValues& values)
{
    const auto block = image.view(BlockId::Options);
    const int schedule = clamped_position(values.test_schedule, std::size(kTestSchedules));
    // Stores position + 1 so that 0 can mean off: position 0 with the test on is stored as 1.
    block.set(options::test_transmission, values.test_on ? static_cast<std::uint32_t>(1 + schedule) : 0u);
    block.set(options::test_kind,
              static_cast<std::uint32_t>(clamped_position(values.test_kind, std::size(kTestKinds))));
    image.view(BlockId::TestText).set_text(slot::test_text, cut_text(values.test_text, kTestMessageCharacters));
    // The whole byte is written, so any bit other than 0 and 1 ends up clear.
    block.set(options::arming_options, bit(values.cancel_on_disarm, kBit0) | bit(values.impulse_line, kBit1));
    const std::string code = cut_text(values.sms_control_code, kSmsControlCodeCharacters);
    block.set_text(options::sms_control_code, code);
    // Tests the cut code: "12" is stored as the code, but the control byte becomes 0.
    block.set(options::sms_control, code.size() == kSmsControlCodeCharacters ? kSmsControlOn : 0u);
    block.clear(options::unused_9);
    // For example, "any" plus phone 2 gives 0x10 | 0x04 = 0x14.
    std::uint32_t clip = bit(values.clip_any, 1u << kClipAnyBit);
    for (std::size_t phone = 0; phone < values.clip_phones.size(); ++phone)
        clip |= bit(values.clip_phones[phone], 1u << phone);
    block.set(options::clip_mask, clip);
    image.view(BlockId::FailureText)
        .set_text(slot::failure_text, cut_text(values.failure_text, kFailureMessageCharacters));
    image.view(BlockId::FailureEndText)
        .set_text(slot::failure_text, cut_text(values.failure_end_text, kFailureMessageCharacters));
}

// Models without the common settings keep the incoming-call choice in the options block.
void spread_incoming_calls(const ConfigImage& image, OptionValues& values)
{
    const std::size_t entries = incoming_call_entries(image);
    // Models with common settings keep the choice in its own byte; the others keep it in bits 4-7
    // of call_options.
    const std::uint32_t stored = model_info(image.model_code()).common_settings
                                     ? image.view(BlockId::Common).get(common::incoming_calls)
                                     : image.view(BlockId::Options).get(options::call_options) >> kIncomingCallShift;
    values.incoming_calls = list_position(stored, entries);
}

void gather_call_options(ConfigImage& image, const OptionValues& values)
{
    // Clamped to this model's list, so "answer" (3) becomes 2 on a four-phone model.
    const auto incoming = static_cast<std::uint32_t>(clamped_position(values.incoming_calls, incoming_call_entries(image)));
    const bool in_common = model_info(image.model_code()).common_settings;
    if (in_common)
        image.view(BlockId::Common).set(common::incoming_calls, incoming);
    // For example, a model without common settings, choice 2 and pulse confirmation give (2 << 4)
    // | 1 = 0x21; with common settings, bits 4-7 are 0.
    const std::uint32_t in_options = in_common ? 0u : incoming << kIncomingCallShift;
    image.view(BlockId::Options).set(options::call_options, in_options | bit(values.pulse_confirmation, kBit0));
}

void spread_common_flags(const ConfigImage& image, OptionValues& values)
{
    const auto block = image.view(BlockId::Common);
    // Only 0 counts as "not required"; any other value reads as required.
    values.pin_not_required = block.get(common::pin_required) == 0;
    // Only the value 1 counts as on.
    values.serial_sms_on_input4 = block.get(common::serial_sms_on_input4) == 1;
}

void spread_tamper_and_modem(const ConfigImage& image, OptionValues& values)
{
    const auto tamper = image.view(BlockId::TamperMains);
    values.tamper_text = tamper.text(tamper_mains::tamper_text);
    values.tamper_end_text = tamper.text(tamper_mains::tamper_end_text);
    // Records 0 and 1 of the mains texts hold the loss and the return messages.
    values.mains_loss_text = image.record(BlockId::MainsTexts, 0).text(slot::mains_text);
    values.mains_back_text = image.record(BlockId::MainsTexts, 1).text(slot::mains_text);
    // As with the other flags here, only 1 counts as on.
    values.tamper_call = tamper.get(tamper_mains::tamper_call) == 1;
    values.tamper_line = tamper.get(tamper_mains::tamper_line) == 1;
    const auto modem = image.view(BlockId::Modem);
    const std::string password = modem.text(modem::password);
    // An empty stored password shows the default one.
    values.modem_password = password.empty() ? std::string(kDefaultModemPassword) : password;
    values.modem_access = modem.get(modem::access) == 1;
}

// Writes the cut text and stores its length in the paired field: 25 typed characters become 19,
// with length 19.
void set_tamper_text(FieldView block, const Field& length, const Field& text, std::string_view typed)
{
    const std::string kept = cut_text(typed, kTamperTextCharacters);
    block.set_text(text, kept);
    block.set(length, static_cast<std::uint32_t>(kept.size()));
}

void gather_tamper_and_modem(ConfigImage& image, const OptionValues& values)
{
    const auto tamper = image.view(BlockId::TamperMains);
    set_tamper_text(tamper, tamper_mains::tamper_length, tamper_mains::tamper_text, values.tamper_text);
    set_tamper_text(tamper, tamper_mains::tamper_end_length, tamper_mains::tamper_end_text, values.tamper_end_text);
    // The file keeps one character more than the packed form holds.
    constexpr std::size_t kMainsSlotCharacters = kMainsMessageCharacters + 1;
    image.record(BlockId::MainsTexts, 0).set_text(slot::mains_text, cut_text(values.mains_loss_text, kMainsSlotCharacters));
    image.record(BlockId::MainsTexts, 1).set_text(slot::mains_text, cut_text(values.mains_back_text, kMainsSlotCharacters));
    tamper.set(tamper_mains::tamper_call, values.tamper_call ? 1u : 0u);
    tamper.set(tamper_mains::tamper_line, values.tamper_line ? 1u : 0u);
    const auto modem = image.view(BlockId::Modem);
    // Normalised on write, so the stored password is never empty.
    modem.set_text(modem::password, modem_password(values.modem_password));
    modem.set(modem::access, values.modem_access ? 1u : 0u);
}

// Bits above 1 of the options-2 byte are no control's; they stay.
void gather_options2(ConfigImage& image, const OptionValues& values)
{
    const auto block = image.view(BlockId::Options2);
    // Clears bits 0 and 1 and keeps the rest: stored 0xF3 with only tamper_as_24h set gives 0xF1.
    const std::uint32_t kept = block.get(slot::options2) & ~(kBit0 | kBit1);
    block.set(slot::options2, kept | bit(values.tamper_as_24h, kBit0) | bit(values.keypad_tamper_sms, kBit1));
}

}  // namespace

// Clamps to min..max, then rounds down to the step grid counted from min.
int Range::clamp(int value) const
{
    const int inside = std::clamp(value, min, max);
    // With {0, 1000, 5}, 123 becomes 120 and 1003 becomes 1000; with {0, 1440, 15}, 50 becomes 45.
    return step > 1 ? min + (inside - min) / step * step : inside;
}

std::span<const ListItem> test_schedule_list()
{
    return kTestSchedules;
}

std::span<const ListItem> test_kind_list()
{
    return kTestKinds;
}

std::span<const ListItem> incoming_call_list(int phones)
{
    const std::span<const ListItem> all(kIncomingCalls);
    // For four phones or fewer the list drops the last entry, "answer".
    return phones <= 4 ? all.first(kFourPhoneIncomingCalls) : all;
}

OptionValues spread_options(const ConfigImage& image)
{
    OptionValues values;
    for (const NumberOption& option : kNumbers)
        values.*option.value = option.range.clamp(stored_number(image, option));
    spread_test_and_sending(image, values);
    spread_incoming_calls(image, values);
    spread_common_flags(image, values);
    spread_tamper_and_modem(image, values);
    const std::uint32_t options2 = image.view(BlockId::Options2).get(slot::options2);
    // Bits 0 and 1 of options 2 hold the two flags that gather_options2 writes back.
    values.tamper_as_24h = (options2 & kBit0) != 0;
    values.keypad_tamper_sms = (options2 & kBit1) != 0;
    return values;
}

void gather_options(ConfigImage& image, const OptionValues& values)
{
    const ModelInfo& model = model_info(image.model_code());
    // Only fields whose need the model has are written; the others keep their bytes.
    for (const NumberOption& option : kNumbers)
        if (model_has(model, option.need))
            store_number(image, option, values.*option.value);
    gather_test_and_sending(image, values);
    gather_call_options(image, values);
    // The serial-SMS byte is only written on models with common settings.
    if (model.common_settings)
        image.view(BlockId::Common).set(common::serial_sms_on_input4, values.serial_sms_on_input4 ? 1u : 0u);
    if (model.tamper_and_modem)
        gather_tamper_and_modem(image, values);
    // Only models with the accessory blocks have an options-2 byte.
    if (model.accessory_blocks)
        gather_options2(image, values);
    // Last, as the gather step ends: whether the SIM needs a PIN.
    image.view(BlockId::Common).set(common::pin_required, values.pin_not_required ? 0u : 1u);
}

}  // namespace lumtar
