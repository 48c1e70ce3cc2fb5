/*
 * Checks the options page: gather_options writes OptionValues into a configuration image and
 * spread_options reads them back, for every model in model_table. After initialise_model, every
 * block except Program is filled with a marker byte, so differing_fields between the image before
 * and after a gather names the fields that were written. That set must match the fields the model
 * owns, which grow with its common_settings, tamper_and_modem, phone_masks_30 and accessory_blocks
 * flags. Further tables pin single stored bytes, text cut lengths, the modem password mask, the
 * clamping of out-of-range stored values on spread, the choice lists and Range::clamp with its
 * step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"
#include "config/OptionSettings.h"

namespace lumtar {
namespace {

using namespace fields;

// Fill byte for every block except Program; a field whose bytes still equal it after a gather
// shows no change to differing_fields.
constexpr std::uint8_t kMarker = 0x5A;

// Every value differs from its default and from what the marker bytes spread to.
OptionValues edited_values()
{
    OptionValues v;
    v.test_on = true;
    v.test_schedule = 1;
    v.test_kind = 2;
    v.test_interval_hours = 42;
    v.test_hour = 23;
    v.test_minute = 59;
    v.test_text = "Test of module 17";
    v.cancel_on_disarm = true;
    v.impulse_line = true;
    v.sms_control_code = "7a9Z";
    v.pulse_confirmation = true;
    v.daily_sms_limit = 0;
    v.send_retries = 10;
    v.call_retries = 7;
    v.clip_phones = {true, false, true, true};
    v.clip_any = true;
    v.entry_s = 600;
    v.exit_s = 45;
    v.call_duration_s = 180;
    v.clip_time_s = 7;
    v.incoming_calls = 2;
    v.incoming_call_time = 33;
    v.failure_text = "Power failure!";
    v.failure_end_text = "Power back";
    // -117 lies inside the -120 limit that the clamp tests below enforce, so it is stored
    // unchanged.
    v.clock_correction = -117;
    v.counting_violations = 64;
    v.counter_reset_time = 60;
    v.failure_message_limit = 40;
    v.pin_not_required = true;
    v.sms_wait_s = 40;
    v.serial_sms_on_input4 = true;
    v.tamper_text = "Housing opened";
    v.tamper_end_text = "Housing closed";
    v.mains_loss_text = "Mains lost at site 21";
    v.mains_back_text = "Mains back";
    v.tamper_call = true;
    v.tamper_line = false;
    // 995 is a multiple of 5, the mains-delay step, so gathering keeps it exactly.
    v.mains_loss_delay = 995;
    v.modem_password = "Q7x1";
    v.modem_access = true;
    // 1425 is a multiple of 15 and below the 1440 maximum, so it survives the notify-repeat step
    // and clamp.
    v.notify_repeat_minutes = 1425;
    v.tamper_as_24h = true;
    v.keypad_tamper_sms = true;
    return v;
}

ConfigImage marked_image(int code)
{
    ConfigImage image;
    initialise_model(image, code);
    // The Program block is left as initialise_model set it; every other block is overwritten with
    // the marker.
    for (const auto& layout : block_layouts())
        if (layout.id != BlockId::Program)
            std::ranges::fill(image.block(layout.id), kMarker);
    return image;
}

std::set<std::string> changed_names(const ConfigImage& before, const ConfigImage& after)
{
    std::set<std::string> names;
    // A set drops duplicate names and sorts them, so the comparison with owned_fields ignores
    // order.
    for (const FieldEntry* entry : differing_fields(before, after))
        names.insert(entry->name);
    return names;
}

// The fields the options page owns for a model.
std::set<std::string> owned_fields(const ModelInfo& model)
{
    // Fields every model's options page writes; the flag checks below add the groups that only
    // some models have.
    std::set<std::string> names = {
        "options.test_transmission", "options.test_kind",     "options.arming_options", "options.sms_control",
        "options.sms_control_code",  "options.unused_9",      "options.test_interval",  "options.daily_sms_limit",
        "options.send_retries",      "options.call_retries",  "options.clip_mask",      "options.test_hour",
        "options.entry_time",        "options.exit_time",     "options.call_duration",  "options.clip_time",
        "options.call_options",      "options.test_minute",   "test_text",              "failure_text",
        "failure_end_text",          "common.pin_required"};
    if (model.common_settings)
        names.insert({"common.incoming_calls", "common.incoming_call_time", "common.clock_correction",
                      "common.counting_violations", "common.counter_reset_time", "common.failure_message_limit",
                      "common.sms_wait_time", "common.serial_sms_on_input4"});
    if (model.tamper_and_modem)
        names.insert({"tamper_mains.tamper_length", "tamper_mains.tamper_text", "tamper_mains.tamper_end_length",
                      "tamper_mains.tamper_end_text", "tamper_mains.tamper_call", "tamper_mains.tamper_line",
                      "tamper_mains.mains_loss_delay", "mains_texts.mains_loss", "mains_texts.mains_back",
                      "modem.password", "modem.access"});
    if (model.phone_masks_30)
        names.insert("notify_repeat");
    if (model.accessory_blocks)
        names.insert("options2");
    return names;
}

TEST(OptionSettings, GatherWritesOnlyWhatTheModelUses)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(model.name);
        const ConfigImage before = marked_image(model.code);
        ConfigImage image = before;
        gather_options(image, edited_values());
        // Any write outside the owned set, or an owned field left at the marker, makes the two
        // sets differ.
        EXPECT_EQ(changed_names(before, image), owned_fields(model));
    }
}

TEST(OptionSettings, SpreadThenGatherChangesNoByteForEveryModel)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(model.name);
        // Runs each model with the edited values and with defaults, so both changed and untouched
        // fields go through the round trip.
        for (const OptionValues& values : {edited_values(), OptionValues{}}) {
            ConfigImage gathered = marked_image(model.code);
            gather_options(gathered, values);
            ConfigImage image = gathered;
            // Spreading and then gathering again must rewrite exactly the bytes that the first
            // gather produced.
            gather_options(image, spread_options(image));
            EXPECT_EQ(changed_names(gathered, image), std::set<std::string>{});
        }
    }
}

// What the page shows after a gather is what was gathered, for the fields the model keeps.
TEST(OptionSettings, SpreadShowsWhatWasGathered)
{
    ConfigImage image = marked_image(5);
    gather_options(image, edited_values());
    OptionValues expected = edited_values();
    expected.notify_repeat_minutes = 1440;  // model 5 has none: the marker bytes, kept inside the range
    EXPECT_EQ(spread_options(image), expected);

    // Model 0 keeps fewer fields, so only values it stores are compared.
    image = marked_image(0);
    gather_options(image, edited_values());
    const OptionValues shown = spread_options(image);
    EXPECT_EQ(shown.incoming_calls, 2);
    EXPECT_EQ(shown.test_text, edited_values().test_text);
    EXPECT_TRUE(shown.pin_not_required);
}

// One case is a gather of a single edit on a marked image of model code, with the stored value
// read from field of block.
struct ByteCase {
    const char* what;
    int code;
    std::function<void(OptionValues&)> edit;
    BlockId block;
    Field field;
    std::uint32_t stored;
};

TEST(OptionSettings, GatheredBytes)
{
    // Traced derivations: test_transmission is 0 when off, else schedule plus 1; a four-character
    // control code gives 255, a three-character one gives 0, and a longer one is cut to four.
    // Times are stored in ms, with 601 s clamped to 600000. On model 0, incoming calls sit in bits
    // 4-7 beside the pulse bit 0, so 2 with pulse gives 0x21, and 3 is stored as 2. Clock
    // correction is two's complement: -5 gives 0xFB, and -200 is clamped to -120, giving 0x88.
    // Delays round down to their step: 7 gives 5 and 29 gives 15.
    const std::vector<ByteCase> cases = {
        {"test off", 2, [](auto& v) { v.test_on = false; v.test_schedule = 1; }, BlockId::Options,
         options::test_transmission, 0},
        {"test every hours", 2, [](auto& v) { v.test_on = true; v.test_schedule = 0; }, BlockId::Options,
         options::test_transmission, 1},
        {"test daily", 2, [](auto& v) { v.test_on = true; v.test_schedule = 1; }, BlockId::Options,
         options::test_transmission, 2},
        {"control code of 4", 2, [](auto& v) { v.sms_control_code = "1234"; }, BlockId::Options,
         options::sms_control, 255},
        {"control code of 3", 2, [](auto& v) { v.sms_control_code = "123"; }, BlockId::Options,
         options::sms_control, 0},
        {"control code cut to 4", 2, [](auto& v) { v.sms_control_code = "12345"; }, BlockId::Options,
         options::sms_control, 255},
        {"entry time in ms", 2, [](auto& v) { v.entry_s = 600; }, BlockId::Options, options::entry_time, 600000},
        {"entry time kept to 600 s", 2, [](auto& v) { v.entry_s = 601; }, BlockId::Options, options::entry_time,
         600000},
        {"CLIP time kept to 20 s", 2, [](auto& v) { v.clip_time_s = 21; }, BlockId::Options, options::clip_time,
         20000},
        {"interval kept to 1", 2, [](auto& v) { v.test_interval_hours = 0; }, BlockId::Options,
         options::test_interval, 1},
        {"model 0 calls in bits 4-7", 0, [](auto& v) { v.incoming_calls = 2; v.pulse_confirmation = true; },
         BlockId::Options, options::call_options, 0x21},
        {"model 0 has no answer entry", 0, [](auto& v) { v.incoming_calls = 3; }, BlockId::Options,
         options::call_options, 0x20},
        {"model 1 calls in common", 1, [](auto& v) { v.incoming_calls = 3; }, BlockId::Common, common::incoming_calls,
         3},
        {"model 1 leaves bits 4-7 clear", 1, [](auto& v) { v.incoming_calls = 3; v.pulse_confirmation = true; },
         BlockId::Options, options::call_options, 1},
        {"PIN not required", 0, [](auto& v) { v.pin_not_required = true; }, BlockId::Common, common::pin_required, 0},
        {"PIN required", 3, [](auto& v) { v.pin_not_required = false; }, BlockId::Common, common::pin_required, 1},
        {"clock correction signed", 3, [](auto& v) { v.clock_correction = -5; }, BlockId::Common,
         common::clock_correction, 0xFB},
        {"clock correction kept to -120", 3, [](auto& v) { v.clock_correction = -200; }, BlockId::Common,
         common::clock_correction, 0x88},
        {"mains delay in steps of 5", 2, [](auto& v) { v.mains_loss_delay = 7; }, BlockId::TamperMains,
         tamper_mains::mains_loss_delay, 5},
        {"mains delay kept to 1000", 2, [](auto& v) { v.mains_loss_delay = 1003; }, BlockId::TamperMains,
         tamper_mains::mains_loss_delay, 1000},
        {"repeat in steps of 15", 4, [](auto& v) { v.notify_repeat_minutes = 29; }, BlockId::NotifyRepeat,
         slot::notify_repeat, 15},
        {"tamper text length", 6, [](auto& v) { v.tamper_text = std::string(25, 'T'); }, BlockId::TamperMains,
         tamper_mains::tamper_length, 19},
        {"options 2 bits", 5, [](auto& v) { v.tamper_as_24h = false; v.keypad_tamper_sms = true; }, BlockId::Options2,
         slot::options2, (kMarker & ~3u) | 2u},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a default OptionValues, so only the members that edit touches
        // differ from defaults.
        ConfigImage image = marked_image(c.code);
        OptionValues values;
        c.edit(values);
        gather_options(image, values);
        EXPECT_EQ(std::as_const(image).view(c.block).get(c.field), c.stored);
    }
}

struct TextCase {
    const char* what;
    int code;
    std::function<void(OptionValues&, std::string)> edit;
    std::function<std::string(const ConfigImage&)> slot;
    std::size_t kept;
};

TEST(OptionSettings, TextsAreCutToTheirSlots)
{
    // 30 characters, longer than any text slot, so every case must cut it.
    const std::string long_text = "abcdefghijklmnopqrstuvwxyz0123";
    const std::vector<TextCase> cases = {
        {"test", 2, [](auto& v, auto t) { v.test_text = t; },
         [](const ConfigImage& i) { return i.view(BlockId::TestText).text(slot::test_text); }, 21},
        {"failure", 1, [](auto& v, auto t) { v.failure_text = t; },
         [](const ConfigImage& i) { return i.view(BlockId::FailureText).text(slot::failure_text); }, 21},
        {"failure end", 0, [](auto& v, auto t) { v.failure_end_text = t; },
         [](const ConfigImage& i) { return i.view(BlockId::FailureEndText).text(slot::failure_text); }, 21},
        {"tamper", 3, [](auto& v, auto t) { v.tamper_text = t; },
         [](const ConfigImage& i) { return i.view(BlockId::TamperMains).text(tamper_mains::tamper_text); }, 19},
        {"tamper end", 3, [](auto& v, auto t) { v.tamper_end_text = t; },
         [](const ConfigImage& i) { return i.view(BlockId::TamperMains).text(tamper_mains::tamper_end_text); }, 19},
        {"mains loss", 4, [](auto& v, auto t) { v.mains_loss_text = t; },
         [](const ConfigImage& i) { return i.record(BlockId::MainsTexts, 0).text(slot::mains_text); }, 21},
        {"mains back", 4, [](auto& v, auto t) { v.mains_back_text = t; },
         [](const ConfigImage& i) { return i.record(BlockId::MainsTexts, 1).text(slot::mains_text); }, 21},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigImage image = marked_image(c.code);
        OptionValues values;
        c.edit(values, long_text);
        gather_options(image, values);
        // Tamper texts keep 19 characters and every other slot keeps 21.
        EXPECT_EQ(c.slot(image), long_text.substr(0, c.kept));
    }
}

TEST(OptionSettings, ModemPasswordFollowsItsMask)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"482C", "482C"}, {"ab-1", "Ab1"}, {"", "482C"}, {"--", "482C"}, {"x9y8z7", "X9y8"}};
    for (const auto& [typed, stored] : cases) {
        ConfigImage image = marked_image(2);
        OptionValues values;
        values.modem_password = typed;
        gather_options(image, values);
        EXPECT_EQ(std::as_const(image).view(BlockId::Modem).text(modem::password), stored) << typed;
    }
}

// Stored bytes no control can show come back inside the control's range.
TEST(OptionSettings, SpreadKeepsStoredValuesInsideTheControls)
{
    ConfigImage image;
    initialise_model(image, 2);
    const auto options = image.view(BlockId::Options);
    // Stored values outside each control: 9 is shown as test on with the daily schedule, kind 200
    // as 3, interval and retries 0 as 1, and exit time 999999 ms as 600 s.
    options.set(options::test_transmission, 9);
    options.set(options::test_kind, 200);
    options.set(options::test_interval, 0);
    options.set(options::send_retries, 0);
    options.set(options::exit_time, 999999);
    image.view(BlockId::Common).set(common::clock_correction, 0x80);  // -128
    // 7 incoming calls are shown as 3, the largest choice, and a failure message limit of 0 is
    // shown as 1.
    image.view(BlockId::Common).set(common::incoming_calls, 7);
    image.view(BlockId::Common).set(common::failure_message_limit, 0);
    // 1003 is cut to 1000, the top of the mains-delay range.
    image.view(BlockId::TamperMains).set(tamper_mains::mains_loss_delay, 1003);
    const OptionValues shown = spread_options(image);
    EXPECT_TRUE(shown.test_on);
    EXPECT_EQ(shown.test_schedule, 1);
    EXPECT_EQ(shown.test_kind, 3);
    EXPECT_EQ(shown.test_interval_hours, 1);
    EXPECT_EQ(shown.send_retries, 1);
    EXPECT_EQ(shown.exit_s, 600);
    EXPECT_EQ(shown.clock_correction, -120);
    EXPECT_EQ(shown.incoming_calls, 3);
    EXPECT_EQ(shown.failure_message_limit, 1);
    EXPECT_EQ(shown.mains_loss_delay, 1000);
    EXPECT_EQ(shown.modem_password, kDefaultModemPassword);
}

TEST(OptionSettings, Lists)
{
    EXPECT_EQ(test_schedule_list().size(), 2u);
    EXPECT_EQ(test_kind_list()[2].ids, ids::kTestStatus);
    EXPECT_EQ(test_kind_list()[3].literal, "MMS");
    // The incoming-call list length depends on its argument: 4 gives three entries and 8 gives
    // four, the last of which is kCallAnswer.
    ASSERT_EQ(incoming_call_list(4).size(), 3u);
    ASSERT_EQ(incoming_call_list(8).size(), 4u);
    EXPECT_EQ(incoming_call_list(8)[3].ids, ids::kCallAnswer);
}

struct RangeCase {
    Range range;
    int value;
    int kept;
};

TEST(OptionSettings, RangeKeepsValuesInsideAndOnTheStep)
{
    // Each range clamps to its limits and then to its step: the test interval is kept to 1..99,
    // clock correction to -120 at the bottom, the mains delay rounds down to a multiple of 5 (14
    // gives 10, 1004 gives 1000), and the notify repeat is kept to 0..1440.
    const std::vector<RangeCase> cases = {{kTestIntervalHours, 0, 1},   {kTestIntervalHours, 100, 99},
                                          {kClockCorrection, -121, -120}, {kClockCorrection, 17, 17},
                                          {kMainsLossDelay, 1004, 1000}, {kMainsLossDelay, 14, 10},
                                          {kNotifyRepeatMinutes, -15, 0}, {kNotifyRepeatMinutes, 1440, 1440}};
    for (const RangeCase& c : cases)
        EXPECT_EQ(c.range.clamp(c.value), c.kept) << c.range.min << ".." << c.range.max << " " << c.value;
}

}  // namespace
}  // namespace lumtar
