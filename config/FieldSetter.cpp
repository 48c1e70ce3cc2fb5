/*
 * Applies command-line assignments of the form name=value to a configuration image. Each name is
 * looked up among the listing's entries (image_fields) and then in kRules, which says how that
 * field may be set. The Assigner checks the value and writes it into a copy of the image. The
 * first refusal stops the run and returns its reason, leaving the caller's image as it was. Only
 * when every assignment succeeds does finish_gather run on the copy, which then replaces the
 * image.
 */
#include "config/FieldSetter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/AccessorySettings.h"
#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/ImageFields.h"
#include "config/InputOutputGrids.h"
#include "config/InputOutputRules.h"
#include "config/OptionSettings.h"
#include "config/PhoneNumbers.h"
#include "config/PhoneSettings.h"
#include "config/TransferRules.h"

namespace lumtar {

namespace {

using namespace fields;

// What the command line accepts, field by field (names as the listing prints them):
// - numbers in the unit the listing prints, inside the range of the editor that edits them
//   (times stored in milliseconds in steps of 1000, response times in 250 ms units);
// - list fields (input polarity and type, output polarity and operation or mode, test kind,
//   incoming calls) by an entry's text in the chosen language or by the stored position;
// - plain texts, cut to their editor's length; the tamper texts with their length byte, the
//   SMS control code with its enabled byte;
// - phone numbers reduced to digits and "+" and encoded, the SMS centre encoded from its text,
//   the SIM PIN as 4 or 5 digits by model (which confirms it);
// - packed messages, lengths, digit counts and semi-octets are refused with the name of the
//   field they come from; any other field is refused.
enum class Kind { Number, List, Text, TamperText, ControlCode, Phone, SmsCentre, Pin, Derived };

// A list control: the texts it offers and the stored value of each.
struct Choices {
    // texts and stored are parallel: the entry at position n of texts is stored as stored[n].
    std::vector<std::string> texts;
    std::vector<std::uint32_t> stored;
};

using ChoicesOf = Choices (*)(const ConfigImage&, const FieldEntry&, const CatalogueText&);

// One row of kRules. It is matched to an entry by block and field name.
struct Rule {
    BlockId block;
    std::string_view field;  // Field::name ("" for a slot that fills its record)
    Kind kind;
    // Only a range whose max is above its min is used; the default empty range falls back to
    // width_range.
    Range range{};                // Number; an empty range takes the field's width
    std::size_t characters = 0;   // Text: the editor's length
    ChoicesOf choices = nullptr;  // List
    // Derived: the field to set instead; "#" stands for the record number, "$" for it plus 4
    // (expander inputs), "%" for the restore slot of an extended input, "@" for the record name.
    std::string_view instead = {};
};

// The value is checked against the given range, or against the field's byte width when no range is
// given.
constexpr Rule number(BlockId block, const Field& field, Range range = {})
{
    return {.block = block, .field = field.name, .kind = Kind::Number, .range = range};
}

// A flag accepts only 0 and 1.
constexpr Rule flag(BlockId block, const Field& field)
{
    return number(block, field, {0, 1});
}

constexpr Rule text(BlockId block, const Field& field, std::size_t characters)
{
    return {.block = block, .field = field.name, .kind = Kind::Text, .characters = characters};
}

constexpr Rule list(BlockId block, const Field& field, ChoicesOf choices)
{
    return {.block = block, .field = field.name, .kind = Kind::List, .choices = choices};
}

// A derived field cannot be set. Its refusal names the field to set instead.
constexpr Rule derived(BlockId block, const Field& field, std::string_view instead)
{
    return {.block = block, .field = field.name, .kind = Kind::Derived, .instead = instead};
}

// A field whose kind has its own handler in Assigner::apply.
constexpr Rule custom(BlockId block, const Field& field, Kind kind)
{
    return {.block = block, .field = field.name, .kind = kind};
}

// Seconds edited, milliseconds stored.
constexpr Range milliseconds(Range seconds)
{
    return {seconds.min * 1000, seconds.max * 1000, 1000};
}

constexpr Range kResponseUnits{kResponseTimeMinMs / kResponseTimeStepMs, kResponseTimeMaxMs / kResponseTimeStepMs};
// Any combination of four phone bits.
constexpr Range kPhoneMask4{0, 0x0F};
constexpr Range kOutputSeconds{0, 0xFFFF};

// Stores each text at its own position: entry n stores n.
Choices positions(std::vector<std::string> texts)
{
    Choices choices{std::move(texts), {}};
    for (std::uint32_t n = 0; n < choices.texts.size(); ++n)
        choices.stored.push_back(n);
    return choices;
}

// Builds every editor list of the model anew on each call, in the current language.
EditorTexts texts_of(const ConfigImage& image, const CatalogueText& text_of)
{
    return editor_texts(image.model_code(), text_of);
}

// Rows 7 and 8 (every row of model 6) offer the short list, stored by the full list's positions.
Choices extended_polarities(const ConfigImage& image, const FieldEntry& entry, const CatalogueText& text_of)
{
    const auto full = input_polarity_list();
    Choices choices;
    for (const ListItem& item : input_polarity_choices(image.model_code(), entry.record + 1)) {
        choices.texts.push_back(list_texts(std::span(&item, 1), text_of).front());
        choices.stored.push_back(static_cast<std::uint32_t>(std::ranges::find(full, item) - full.begin()));
    }
    return choices;
}

Choices extended_types(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).input_types);
}

Choices basic_polarities(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).basic_polarities);
}

Choices basic_types(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).basic_types);
}

Choices expander_polarities(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).expander_polarities);
}

Choices output_polarities(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).output_polarities);
}

Choices output_operations(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(texts_of(image, text_of).output_operations);
}

Choices test_kinds(const ConfigImage&, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(list_texts(test_kind_list(), text_of));
}

// The incoming-call list depends on the model's number of phones for incoming calls.
Choices incoming_calls(const ConfigImage& image, const FieldEntry&, const CatalogueText& text_of)
{
    return positions(list_texts(incoming_call_list(model_layout(image).incoming_call_phones), text_of));
}

using enum BlockId;

// Searched in order by find_rule, so the first row with a matching block and field name wins. An
// entry with no row here is refused as not settable. The derived rows point at the text or number
// field that produces those bytes.
const Rule kRules[] = {
    // Phones and the SMS centre.
    custom(Phones, phone::number, Kind::Phone),
    derived(Phones, phone::length, "phones[#].number"),
    derived(Phones, phone::digit_count, "phones[#].number"),
    derived(Phones, phone::address_type, "phones[#].number"),
    derived(Phones, phone::digits, "phones[#].number"),
    custom(SmsCentreText, slot::sms_centre_text, Kind::SmsCentre),
    derived(SmsCentre, sms_centre::digit_count, "sms_centre_text"),
    derived(SmsCentre, sms_centre::address_type, "sms_centre_text"),
    derived(SmsCentre, sms_centre::digits, "sms_centre_text"),
    // Options.
    number(Options, options::test_transmission, {0, 2}),
    list(Options, options::test_kind, test_kinds),
    number(Options, options::arming_options, {0, 3}),
    derived(Options, options::sms_control, "options.sms_control_code"),
    custom(Options, options::sms_control_code, Kind::ControlCode),
    number(Options, options::test_interval, kTestIntervalHours),
    number(Options, options::daily_sms_limit, kDailySmsLimit),
    number(Options, options::send_retries, kSendRetries),
    number(Options, options::call_retries, kCallRetries),
    number(Options, options::clip_mask, {0, 0x1F}),
    number(Options, options::test_hour, kTestHour),
    number(Options, options::test_minute, kTestMinute),
    custom(Options, options::sim_pin, Kind::Pin),
    number(Options, options::entry_time, milliseconds(kEntryExitSeconds)),
    number(Options, options::exit_time, milliseconds(kEntryExitSeconds)),
    number(Options, options::call_duration, milliseconds(kCallDurationSeconds)),
    number(Options, options::clip_time, milliseconds(kClipTimeSeconds)),
    derived(Options, options::test_packed_length, "test_text"),
    derived(Options, options::test_length, "test_text"),
    derived(Options, options::test_packed, "test_text"),
    derived(Options, options::failure_packed_length, "failure_text"),
    derived(Options, options::failure_end_packed_length, "failure_end_text"),
    text(TestText, slot::test_text, kTestMessageCharacters),
    text(FailureText, slot::failure_text, kFailureMessageCharacters),
    text(FailureEndText, slot::failure_text, kFailureMessageCharacters),
    derived(FailureSms, failure_sms::length, "failure_text"),
    derived(FailureSms, failure_sms::packed, "failure_text"),
    derived(FailureEndSms, failure_sms::length, "failure_end_text"),
    derived(FailureEndSms, failure_sms::packed, "failure_end_text"),
    // Common settings.
    list(Common, common::incoming_calls, incoming_calls),
    number(Common, common::incoming_call_time, kIncomingCallTime),
    number(Common, common::clock_correction, kClockCorrection),
    number(Common, common::counting_violations, kCountingViolations),
    number(Common, common::counter_reset_time, kCounterResetTime),
    number(Common, common::failure_message_limit, kFailureMessageLimit),
    flag(Common, common::pin_required),
    number(Common, common::sms_wait_time, kSmsWaitSeconds),
    flag(Common, common::serial_sms_on_input4),
    // Tamper and mains, modem, notification repeat, options 2.
    custom(TamperMains, tamper_mains::tamper_text, Kind::TamperText),
    custom(TamperMains, tamper_mains::tamper_end_text, Kind::TamperText),
    derived(TamperMains, tamper_mains::tamper_length, "tamper_mains.tamper_text"),
    derived(TamperMains, tamper_mains::tamper_end_length, "tamper_mains.tamper_end_text"),
    derived(TamperMains, tamper_mains::mains_loss_packed_length, "mains_texts.mains_loss"),
    derived(TamperMains, tamper_mains::mains_loss_length, "mains_texts.mains_loss"),
    derived(TamperMains, tamper_mains::mains_loss_packed, "mains_texts.mains_loss"),
    derived(TamperMains, tamper_mains::mains_back_packed_length, "mains_texts.mains_back"),
    derived(TamperMains, tamper_mains::mains_back_length, "mains_texts.mains_back"),
    derived(TamperMains, tamper_mains::mains_back_packed, "mains_texts.mains_back"),
    flag(TamperMains, tamper_mains::tamper_call),
    flag(TamperMains, tamper_mains::tamper_line),
    number(TamperMains, tamper_mains::mains_loss_delay, kMainsLossDelay),
    text(MainsTexts, slot::mains_text, kMainsMessageCharacters + 1),
    flag(Modem, modem::access),
    number(Modem, modem::psu_phones_5_8, kPhoneMask4),
    number(NotifyRepeat, slot::notify_repeat, kNotifyRepeatMinutes),
    number(Options2, slot::options2, {0, 3}),
    // Power-supply messages.
    text(PsuTexts, slot::psu_text, kPsuMessageCharacters),
    number(PsuMessages, psu_message::options, {0, 0x3F}),
    derived(PsuMessages, psu_message::packed_length, "psu_texts.@"),
    derived(PsuMessages, psu_message::length, "psu_texts.@"),
    derived(PsuMessages, psu_message::packed, "psu_texts.@"),
    // Inputs 1-4 and the expander inputs of models 0 and 1 (message lengths: see text_characters).
    number(Inputs, input::response_time, kResponseUnits),
    list(Inputs, input::polarity, basic_polarities),
    list(Inputs, input::type, basic_types),
    number(Inputs, input::call_mask, kPhoneMask4),
    number(Inputs, input::sms_mask, kPhoneMask4),
    derived(Inputs, input::violation_packed_length, "input_texts.violation_#"),
    derived(Inputs, input::violation_length, "input_texts.violation_#"),
    derived(Inputs, input::violation_packed, "input_texts.violation_#"),
    derived(Inputs, input::expander_violation_length, "input_texts.violation_$"),
    derived(Inputs, input::expander_violation_packed, "input_texts.violation_$"),
    derived(Inputs, input::restore_packed_length, "input_texts.restore_#"),
    derived(Inputs, input::restore_length, "input_texts.restore_#"),
    derived(Inputs, input::restore_packed, "input_texts.restore_#"),
    derived(Inputs, input::expander_restore_length, "input_texts.restore_$"),
    derived(Inputs, input::expander_restore_packed, "input_texts.restore_$"),
    text(InputTexts, slot::input_text, kInputMessageCharacters),
    number(ExpanderInputs, expander_input::response_time, kResponseUnits),
    list(ExpanderInputs, expander_input::polarity, expander_polarities),
    list(ExpanderInputs, expander_input::type, basic_types),
    number(ExpanderInputs, expander_input::call_mask, kPhoneMask4),
    number(ExpanderInputs, expander_input::sms_mask, kPhoneMask4),
    derived(ExpanderInputs, expander_input::violation_packed_length, "input_texts.violation_$"),
    derived(ExpanderInputs, expander_input::restore_packed_length, "input_texts.restore_$"),
    // Extended inputs.
    number(ExtendedInputs, extended_input::response_time, kResponseUnits),
    list(ExtendedInputs, extended_input::polarity, extended_polarities),
    list(ExtendedInputs, extended_input::type, extended_types),
    number(ExtendedInputs, extended_input::call_mask),
    number(ExtendedInputs, extended_input::sms_mask),
    number(ExtendedInputs, extended_input::lock_time, {0, kLockTimeMaxMinutes}),
    flag(ExtendedInputs, extended_input::night),
    derived(ExtendedInputs, extended_input::violation_packed_length, "extended_input_texts[#]"),
    derived(ExtendedInputs, extended_input::violation_length, "extended_input_texts[#]"),
    derived(ExtendedInputs, extended_input::violation_packed, "extended_input_texts[#]"),
    derived(ExtendedInputs, extended_input::restore_packed_length, "extended_input_texts[%]"),
    derived(ExtendedInputs, extended_input::restore_length, "extended_input_texts[%]"),
    derived(ExtendedInputs, extended_input::restore_packed, "extended_input_texts[%]"),
    text(ExtendedInputTexts, slot::extended_input_text, kInputMessageCharacters),
    // Outputs.
    list(BasicOutputs, basic_output::polarity, output_polarities),
    list(BasicOutputs, basic_output::mode, output_operations),
    number(BasicOutputs, basic_output::sources, {0, 0x3F}),
    number(BasicOutputs, basic_output::mono_time, milliseconds({0, 0xFFFF})),
    list(ExtendedOutputs, extended_output::polarity, output_polarities),
    list(ExtendedOutputs, extended_output::operation, output_operations),
    number(ExtendedOutputs, extended_output::clip_mask),
    number(ExtendedOutputs, extended_output::sources),
    number(ExtendedOutputs, extended_output::time, kOutputSeconds),
    number(ExtendedOutputs, extended_output::control_mask, {0, 0xFFF}),
    text(ExtendedOutputs, extended_output::sms_on, extended_output::sms_on.width),
    text(ExtendedOutputs, extended_output::sms_off, extended_output::sms_off.width),
    text(ExtendedOutputs, extended_output::dtmf_on, kDtmfCodeCharacters),
    text(ExtendedOutputs, extended_output::dtmf_off, kDtmfCodeCharacters),
    flag(ExtendedOutputs, extended_output::clip_list),
    list(Outputs58, extended_output::polarity, output_polarities),
    list(Outputs58, extended_output::operation, output_operations),
    number(Outputs58, extended_output::clip_mask),
    number(Outputs58, extended_output::sources),
    number(Outputs58, extended_output::time, kOutputSeconds),
    number(Outputs58, extended_output::control_mask, {0, 0xFFF}),
    text(Outputs58, extended_output::sms_on, extended_output::sms_on.width),
    text(Outputs58, extended_output::sms_off, extended_output::sms_off.width),
    flag(Outputs58, extended_output::clip_list),
    // Telephone gateway.
    number(Gateway, gateway::outgoing_numbers, {0, 3}),
    number(Gateway, gateway::options, {0, 0x1F}),
    text(Gateway, gateway::prefix_add, kGatewayPrefixCharacters),
    text(Gateway, gateway::prefix_remove, kGatewayPrefixCharacters),
    text(Gateway, gateway::output_phone, kGatewayPhoneCharacters),
    number(Gateway, gateway::microphone_gain, {0, kGainMax}),
    number(Gateway, gateway::earpiece_gain, {0, kGainMax}),
};

// The map is built once. Its keys view the names inside the static listing, so they stay valid. If
// two entries share a name, emplace keeps the first.
const FieldEntry* find_entry(std::string_view name)
{
    static const auto entries = [] {
        std::unordered_map<std::string_view, const FieldEntry*> map;
        for (const FieldEntry& entry : image_fields())
            map.emplace(entry.name, &entry);
        return map;
    }();
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

const Rule* find_rule(const FieldEntry& entry)
{
    // Unnamed gap entries have no field, so they are never settable.
    if (!entry.field)
        return nullptr;
    const auto found = std::ranges::find_if(kRules, [&](const Rule& rule) {
        return rule.block == entry.block && rule.field == entry.field->name;
    });
    return found == std::end(kRules) ? nullptr : &*found;
}

// Inputs 1-4 hold 10 characters while they share their message areas with the expander.
std::size_t text_characters(const ConfigImage& image, const FieldEntry& entry, const Rule& rule)
{
    // Records 8 and up (from 0) take the expander message length. The others take the basic input
    // limit, which depends on whether the expander is fitted.
    constexpr int kExpanderSlots = 8;
    if (entry.block != InputTexts)
        return rule.characters;
    return entry.record >= kExpanderSlots ? kExpanderMessageCharacters : basic_input_message_limit(image.expander());
}

// Example: record 2 (the third) with "input_texts.violation_$" gives number 3 and so
// "input_texts.violation_7". "%" adds the input grid's input count to the number. "@" inserts
// nothing when the block has no record names.
std::string instead_name(const ConfigImage& image, const FieldEntry& entry, std::string_view pattern)
{
    constexpr int kExpanderOffset = 4;
    const auto& names = block_layout(entry.block).record_names;
    const int number = entry.record + 1;
    std::string name;
    for (const char c : pattern) {
        switch (c) {
        case '#':
            name += std::to_string(number);
            break;
        case '$':
            name += std::to_string(number + kExpanderOffset);
            break;
        case '%':
            name += std::to_string(input_grid_inputs(image) + number);
            break;
        case '@':
            name += names.empty() ? std::string() : std::string(names[static_cast<std::size_t>(entry.record)]);
            break;
        default:
            name.push_back(c);
        }
    }
    return name;
}

// A step of 1 or less prints as "0-3". A larger step prints the first two values and the last, as
// in "1000, 2000 ... 60000".
std::string range_text(const Range& range)
{
    const std::string low = std::to_string(range.min);
    const std::string high = std::to_string(range.max);
    if (range.step <= 1)
        return low + "-" + high;
    return low + ", " + std::to_string(range.min + range.step) + " ... " + high;
}

Range width_range(const FieldEntry& entry)
{
    if (entry.kind == FieldKind::Signed)
        return {-128, 127};
    // A width of 1 gives 0-255 and a width of 2 gives 0-65535. Four bytes stop at 0x7FFFFFFF,
    // because Range holds int.
    const std::int64_t max = entry.width >= 4 ? 0x7FFFFFFF : (std::int64_t{1} << (8 * entry.width)) - 1;
    return {0, static_cast<int>(max)};
}

// The whole text must be a number: an empty text, "12a" or " 12" is refused. from_chars accepts a
// leading '-' but not a '+'.
std::optional<std::int64_t> whole_number(std::string_view value)
{
    if (value.empty())
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

bool all_digits(std::string_view text)
{
    // An empty text counts as all digits. set_pin relies on this for "no PIN".
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// One assignment onto the candidate image; the reason when it is refused.
class Assigner {
public:
    Assigner(ConfigImage& image, const CodePage& page, const CatalogueText& text_of)
        : image_(image), page_(page), text_of_(text_of)
    {
    }

    std::optional<Message> assign(const FieldAssignment& assignment)
    {
        const FieldEntry* entry = find_entry(assignment.name);
        if (!entry)
            return Message::key(ids::kUnknownFieldName).then_text(assignment.name);
        const Rule* rule = find_rule(*entry);
        if (!rule)
            return Message::text(assignment.name + ": ").then(ids::kFieldNotSettable);
        entry_ = entry;
        assignment_ = &assignment;
        return apply(*rule);
    }

private:
    // Only Number, List, TamperText, ControlCode and Pin can refuse a value. Text, Phone and
    // SmsCentre accept any value after cutting it, and Derived is always refused.
    std::optional<Message> apply(const Rule& rule)
    {
        const std::string& value = assignment_->value;
        switch (rule.kind) {
        case Kind::Number:
            return set_number(rule.range.max > rule.range.min ? rule.range : width_range(*entry_));
        case Kind::List:
            return set_choice(rule.choices(image_, *entry_, text_of_));
        case Kind::Text:
            // The value is converted to the code page first and then cut, so the length counts
            // code-page characters.
            view().set_text(*entry_->field, cut_text(page_.from_utf8(value), text_characters(image_, *entry_, rule)),
                            element());
            return std::nullopt;
        case Kind::TamperText:
            return set_tamper_text();
        case Kind::ControlCode:
            return set_control_code();
        case Kind::Phone:
            store_phone_number(view(), cut_text(page_.from_utf8(value), kPhoneCellCharacters));
            return std::nullopt;
        case Kind::SmsCentre:
            gather_sms_centre(image_, page_.from_utf8(value));
            return std::nullopt;
        case Kind::Pin:
            return set_pin();
        case Kind::Derived:
            return Message::text(assignment_->name + ": ")
                .then(ids::kDerivedField)
                .then_text(instead_name(image_, *entry_, rule.instead));
        }
        return std::nullopt;
    }

    // The record of a record entry, the block itself otherwise.
    FieldView view() const
    {
        return entry_->record < 0 ? image_.view(entry_->block)
                                  : image_.record(entry_->block, static_cast<std::size_t>(entry_->record));
    }

    std::size_t element() const { return static_cast<std::size_t>(entry_->element); }

    // Prefixes the refusal with "name=value: " so the user sees the exact argument that was
    // rejected.
    Message refusal(int key) const
    {
        return Message::text(assignment_->name + "=" + assignment_->value + ": ").then(key);
    }

    std::optional<Message> set_number(const Range& range)
    {
        const auto number = whole_number(assignment_->value);
        if (!number)
            return refusal(ids::kNotWholeNumber);
        // The min and max test runs first, so the int cast in clamp sees only values inside the
        // range.
        if (*number < range.min || *number > range.max || range.clamp(static_cast<int>(*number)) != *number)
            return refusal(ids::kValueOutOfRange).then_text(range_text(range));
        view().set(*entry_->field, static_cast<std::uint32_t>(*number), element());
        return std::nullopt;
    }

    // An entry's text is matched exactly, in the chosen language. Failing that, a number is
    // accepted if it is one of the stored values. The refusal lists every text the list offers.
    std::optional<Message> set_choice(const Choices& choices)
    {
        std::optional<std::uint32_t> stored;
        const auto text = std::ranges::find(choices.texts, assignment_->value);
        if (text != choices.texts.end())
            stored = choices.stored[static_cast<std::size_t>(text - choices.texts.begin())];
        else if (const auto number = whole_number(assignment_->value);
                 number && std::ranges::count(choices.stored, *number) > 0)
            stored = static_cast<std::uint32_t>(*number);
        if (!stored) {
            std::string entries;
            for (const std::string& entry : choices.texts)
                entries += (entries.empty() ? "" : ", ") + entry;
            return refusal(ids::kNotListEntry).then_text(entries);
        }
        view().set(*entry_->field, *stored, element());
        return std::nullopt;
    }

    // The length byte sits just before its text.
    std::optional<Message> set_tamper_text()
    {
        const std::string kept = cut_text(page_.from_utf8(assignment_->value), kTamperTextCharacters);
        const Field& text = *entry_->field;
        // Both tamper texts share this rule. The one at the first text's offset gets tamper_length
        // and any other gets tamper_end_length.
        const Field& length = text.offset == tamper_mains::tamper_text.offset ? tamper_mains::tamper_length
                                                                              : tamper_mains::tamper_end_length;
        view().set_text(text, kept);
        view().set(length, static_cast<std::uint32_t>(kept.size()));
        return std::nullopt;
    }

    std::optional<Message> set_control_code()
    {
        const std::string code = cut_text(page_.from_utf8(assignment_->value), kSmsControlCodeCharacters);
        view().set_text(options::sms_control_code, code);
        // The enabled byte is set to 255 only when the code fills its full length. A shorter code,
        // an empty one included, is still stored but marked off with 0.
        view().set(options::sms_control, code.size() == kSmsControlCodeCharacters ? 255u : 0u);
        return std::nullopt;
    }

    // Digits only, none (no PIN) or from 4 up to the model's mask.
    std::optional<Message> set_pin()
    {
        const std::string& pin = assignment_->value;
        // The longest PIN the model takes. With 5 digits the refusal shows "0000-99999".
        const auto digits = static_cast<std::size_t>(pin_digits(image_.model_code()));
        constexpr std::size_t kShortest = 4;
        if (!all_digits(pin) || (!pin.empty() && (pin.size() < kShortest || pin.size() > digits)))
            return refusal(ids::kValueOutOfRange).then_text("0000-" + std::string(digits, '9'));
        // The PIN is gathered and then confirmed, so it is set in one step.
        gather_pin(image_, pin);
        confirm_pin(image_);
        return std::nullopt;
    }

    ConfigImage& image_;
    const CodePage& page_;
    const CatalogueText& text_of_;
    const FieldEntry* entry_ = nullptr;
    const FieldAssignment* assignment_ = nullptr;
};

}  // namespace

// Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". An empty name is
// refused; an empty value is allowed.
std::optional<FieldAssignment> parse_assignment(std::string_view argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return FieldAssignment{std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))};
}

// Every assignment works on one shared copy, so a later assignment sees the earlier ones.
// finish_gather runs once at the end, after all of them have succeeded.
SetResult set_fields(ConfigImage& image, const std::vector<FieldAssignment>& assignments, const CodePage& page,
                     const CatalogueText& text_of)
{
    ConfigImage candidate = image;
    Assigner assigner(candidate, page, text_of);
    for (const FieldAssignment& assignment : assignments)
        if (auto refused = assigner.assign(assignment))
            return {false, std::move(*refused)};
    finish_gather(candidate, page);
    // Reached only when nothing was refused; a refusal above returns with the caller's image
    // untouched.
    image = std::move(candidate);
    return {true, {}};
}

}  // namespace lumtar
