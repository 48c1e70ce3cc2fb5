/*
 * Checks the model table and what choosing or detecting a model does to a configuration image. It
 * covers menu entries and the choice box, identification characters, the defaults written by
 * choose_menu_entry, accessory flags, keypad-driven input counts, adoption of a detected module's
 * report, and each model's page and grid layout. Most tests start from dirty_image, so a byte that
 * a step leaves alone still reads 0x5A and a byte it writes shows its default. DetectionFlags ties
 * detection to initialisation: a code's initialiser runs only while its flag is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelLayout.h"
#include "config/ModelSetup.h"
#include "config/ModuleIdentification.h"
#include "base/SessionInfo.h"
#include "base/ModelTable.h"

namespace lumtar {
namespace {

using namespace fields;

// An image where every byte is set, as if a configuration had been loaded before.
ConfigImage dirty_image()
{
    ConfigImage image;
    for (const auto& layout : block_layouts())
        std::ranges::fill(image.block(layout.id), 0x5A);
    // The count is set to 12 so that a step which resets it to 8 shows.
    image.set_extended_input_count(12);
    return image;
}

bool all_zero(std::span<const std::uint8_t> bytes)
{
    return std::ranges::all_of(bytes, [](auto b) { return b == 0; });
}

TEST(ModelTable, MenuEntriesAndChoiceBox)
{
    struct Case {
        std::string_view form_name, caption, choice_name;
        int code;
        bool ps;
        int choice_index;
    };
    // Each case gives the form name, menu caption, choice-box text, model code, PS variant, and
    // position in the choice box. From the fifth entry on, the choice-box position differs from
    // the menu order.
    const Case cases[] = {
        {"Vexa201", "Vexa2.0     ", "Vexa 2.0PC", 0, false, 0},
        {"Vexa301", "Vexa3.0", "Vexa 3.0", 1, false, 1},
        {"Vexa401", "Vexa4.0", "Vexa 4.0", 2, false, 2},
        {"Vexa40PS1", "Vexa4.0-PS ", "Vexa 4.0-PS", 2, true, 3},
        {"Vexa501", "Vexa5.0", "Vexa 5.0", 3, false, 6},
        {"Vexa50PS1", "Vexa5.0-PS", "Vexa 5.0-PS", 3, true, 7},
        {"Vexa40Gate1", "Vexa4.0 -GATE", "Vexa 4.0 GATE", 4, false, 4},
        {"Vexa40GatePS1", "Vexa4.0-PS-GATE", "Vexa 4.0-PS GATE", 4, true, 5},
        {"Vexa40PLUS1", "Vexa4.0+", "Vexa 4.0+", 5, false, 8},
        {"Vexa40PLUS1PS", "Vexa4.0-PS+", "Vexa 4.0- PS+", 5, true, 9},
        {"Vexa35p", "Vexa3.5", "Vexa 3.5", 6, false, 10},
        {"Vexa35PS1", "Vexa3.5-PS", "Vexa 3.5-PS", 6, true, 11},
    };
    ASSERT_EQ(menu_entries().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const MenuEntry& entry = menu_entries()[i];
        EXPECT_EQ(entry.form_name, cases[i].form_name);
        EXPECT_EQ(entry.caption, cases[i].caption);
        EXPECT_EQ(entry.code, cases[i].code);
        EXPECT_EQ(entry.ps_variant, cases[i].ps);
        EXPECT_EQ(choice_entry(cases[i].choice_index), &entry);
        EXPECT_EQ(choice_entry(cases[i].choice_index)->choice_name, cases[i].choice_name);
        EXPECT_EQ(find_menu_entry(cases[i].choice_name), &entry);
        EXPECT_EQ(find_menu_entry(cases[i].form_name), &entry);
    }
    // The caption of entry 0 has capitals and trailing spaces, yet the test expects "vexa2.0" to
    // find it.
    EXPECT_EQ(find_menu_entry("vexa2.0"), &menu_entries()[0]);
    EXPECT_EQ(find_menu_entry("5"), &menu_entries()[8]);
    EXPECT_EQ(find_menu_entry("Vexa9"), nullptr);
    // Choice indices run from 0 to 11, one per entry, so 12 finds nothing.
    EXPECT_EQ(choice_entry(12), nullptr);

    // Only the first six menu entries carry a shortcut.
    std::vector<std::string_view> keys;
    for (const auto& entry : menu_entries())
        if (!entry.shortcut.empty())
            keys.push_back(entry.form_name);
    const std::vector<std::string_view> with_keys{"Vexa201", "Vexa301", "Vexa401", "Vexa40PS1", "Vexa501", "Vexa50PS1"};
    EXPECT_EQ(keys, with_keys);
}

TEST(ModelTable, IdentificationCharacters)
{
    // Each of the model codes 0 to 6 has its own identification character; '!' belongs to none of
    // them, and code 7 is past the table.
    const std::pair<char, int> known[] = {{'.', 0}, {'*', 1}, {'#', 2}, {'&', 3}, {'^', 4}, {'@', 5}, {'%', 6}};
    for (auto [character, code] : known) {
        EXPECT_EQ(model_from_identification(static_cast<std::uint8_t>(character)), code);
        EXPECT_EQ(model_info(code).identification, character);
    }
    EXPECT_EQ(model_from_identification('!'), std::nullopt);
    EXPECT_EQ(find_model(7), nullptr);
    EXPECT_EQ(model_info(4).name, "Vexa4.0Gate");
}

TEST(ModelSetup, DefaultsAfterEveryMenuEntry)
{
    for (const MenuEntry& entry : menu_entries()) {
        SCOPED_TRACE(entry.form_name);
        ConfigImage image = dirty_image();
        image.set_identification({'3', '.', '7', '1'});
        image.set_pin_confirmed(true);
        image.set_object_description("notes");
        DetectionFlags flags;
        choose_menu_entry(image, entry, &flags);

        EXPECT_EQ(image.model_code(), entry.code);
        EXPECT_EQ(image.ps_variant(), entry.ps_variant);
        // Entries that set the input count give 8, and the others leave the 12 from dirty_image.
        EXPECT_EQ(image.extended_input_count(), entry.sets_input_count ? 8 : 12);
        EXPECT_FALSE(flags.pending(entry.code));
        // The first identification byte is cleared while the others stay. The PIN confirmation,
        // object description and expander are reset.
        EXPECT_EQ(image.identification()[0], 0);
        EXPECT_EQ(image.identification()[2], '7');
        EXPECT_FALSE(image.pin_confirmed());
        EXPECT_EQ(image.object_description(), "");
        EXPECT_FALSE(image.expander());

        const auto common = std::as_const(image).view(BlockId::Common);
        EXPECT_EQ(common.get(common::sms_wait_time), 15u);
        EXPECT_EQ(common.get(common::pin_required), 1u);
        EXPECT_EQ(common.get(common::incoming_calls), 0u);
        // Only some common fields get defaults; this one still shows the 0x5A fill.
        EXPECT_EQ(common.get(common::failure_message_limit), 0x5Au);  // not reset
        const auto options = std::as_const(image).view(BlockId::Options);
        EXPECT_EQ(options.get(options::test_transmission), 0u);
        EXPECT_EQ(options.get(options::test_minute), 1u);
        EXPECT_EQ(options.get(options::daily_sms_limit), 40u);
        EXPECT_EQ(options.get(options::send_retries), 3u);
        EXPECT_EQ(options.get(options::call_duration), 20000u);
        EXPECT_EQ(options.get(options::call_retries), 0u);
        for (std::size_t n = 0; n < 4; ++n)
            EXPECT_EQ(std::as_const(image).record(BlockId::Inputs, n).get(input::response_time), 2u);
        const auto mms = std::as_const(image).view(BlockId::Mms);
        EXPECT_EQ(mms.get(mms::counter_limit), 10u);
        EXPECT_EQ(mms.get(mms::quality), 50u);
        EXPECT_EQ(mms.get(mms::send_lock), 0u);
        const auto gateway = std::as_const(image).view(BlockId::Gateway);
        EXPECT_EQ(gateway.get(gateway::outgoing_numbers), 1u);
        EXPECT_EQ(gateway.get(gateway::microphone_gain), 3u);
        EXPECT_EQ(gateway.get(gateway::earpiece_gain), 99u);
        EXPECT_EQ(gateway.get(gateway::byte_a), 0u);
        EXPECT_EQ(gateway.text(gateway::output_phone, 7), "");
        // The gateway table, read here as one four-byte value, is left as loaded.
        EXPECT_EQ(gateway.get(gateway::table), 0x5A5A5A5Au);  // carried unchanged

        // These blocks are cleared outright.
        for (BlockId id : {BlockId::InputTexts, BlockId::SmsCentreText, BlockId::BasicOutputs, BlockId::TestText,
                           BlockId::ExpanderInputs, BlockId::Outputs58, BlockId::OneWire})
            EXPECT_TRUE(all_zero(image.block(id))) << block_layout(id).name;
        // Timers is cleared only up to byte 20.
        EXPECT_TRUE(all_zero(image.block(BlockId::Timers).first(20)));
        EXPECT_EQ(image.block(BlockId::Timers)[20], 0x5A);  // the keypad tamper tail stays
        EXPECT_EQ(image.block(BlockId::Reserved)[0], 0x5A);

        // Models without basic I/O get extended input, output and tamper defaults, and their
        // extended input texts are cleared. Basic-I/O models leave these fields filled with 0x5A,
        // which reads 0x5A5A for a two-byte field.
        const bool extended = !model_info(entry.code).basic_io;
        const auto record = std::as_const(image).record(BlockId::ExtendedInputs, 11);
        EXPECT_EQ(record.get(extended_input::response_time), extended ? 2u : 0x5Au);
        const auto out4 = std::as_const(image).record(BlockId::ExtendedOutputs, 3);
        EXPECT_EQ(out4.text(extended_output::sms_on), extended ? "On4" : "");
        EXPECT_EQ(out4.text(extended_output::sms_off), extended ? "Off4" : "");
        const auto tamper = std::as_const(image).view(BlockId::TamperMains);
        EXPECT_EQ(tamper.get(tamper_mains::tamper_line), extended ? 1u : 0x5Au);
        EXPECT_EQ(tamper.get(tamper_mains::mains_loss_delay), extended ? 0u : 0x5A5Au);
        EXPECT_EQ(all_zero(image.block(BlockId::ExtendedInputTexts)), extended);
    }
}

TEST(ModelSetup, AccessoryFlagsOnChoiceAndDetection)
{
    for (int code = 0; code < kModelCount; ++code) {
        ConfigImage chosen = dirty_image();
        initialise_model(chosen, code);
        ConfigImage detected = dirty_image();
        const ConfigImage before = detected;
        apply_detected_model(detected, code, true);
        // Only codes 1 and 5 keep the MMS and second-keypad flags, whether the model is chosen or
        // detected.
        const bool cleared = code != 1 && code != 5;
        for (const ConfigImage* image : {&chosen, &detected}) {
            EXPECT_EQ(image->mms_present(), !cleared) << code;
            EXPECT_EQ(image->keypad_present(2), !cleared) << code;
        }
        // Detection sets 8 inputs for codes 2, 3, 4 and 6; codes 0, 1 and 5 keep the 12 from
        // dirty_image.
        EXPECT_EQ(detected.extended_input_count(), code >= 2 && code != 5 ? 8 : 12) << code;
        EXPECT_TRUE(detected.ps_variant());
        EXPECT_EQ(detected.model_code(), code);
        // Detection with these arguments leaves every block except Program byte for byte as it
        // was.
        for (const auto& layout : block_layouts()) {
            if (layout.id == BlockId::Program)
                continue;
            EXPECT_TRUE(std::ranges::equal(detected.block(layout.id), before.block(layout.id))) << layout.name;
        }
    }
}

TEST(ModelSetup, ChoiceBoxKeepsTheInputCount)
{
    ConfigImage image;
    image.set_extended_input_count(12);
    // choose_model_entry, the choice-box path, keeps the count of 12, while choose_menu_entry on
    // the same model resets it to 8.
    choose_model_entry(image, *find_menu_entry("Vexa 4.0"));
    EXPECT_EQ(image.model_code(), 2);
    EXPECT_EQ(image.extended_input_count(), 12);
    choose_menu_entry(image, *find_menu_entry("Vexa4.0"));
    EXPECT_EQ(image.extended_input_count(), 8);
}

TEST(ModelSetup, DetectionFlagsArePendingForCodes2To6)
{
    DetectionFlags flags;
    // Codes 2 and up start pending; codes 0 and 1 never are.
    for (int code = 0; code < kModelCount; ++code)
        EXPECT_EQ(flags.pending(code), code >= 2);
    // take reports whether the flag was pending and clears it, so a second take on the same code
    // gives false.
    EXPECT_TRUE(flags.take(3));
    EXPECT_FALSE(flags.take(3));
    ConfigImage image;
    // Choosing through the choice box with flags clears only the chosen code's flag.
    choose_model_entry(image, *find_menu_entry("Vexa 4.0+"), &flags);
    EXPECT_FALSE(flags.pending(5));
    EXPECT_TRUE(flags.pending(6));
}

TEST(ModelSetup, KeypadDisplaysSetTheInputCountOfModel5)
{
    ConfigImage image;
    initialise_model(image, 5);
    image.set_keypad_present(1, true);
    // On model 5, one present keypad gives 10 inputs and two give 12, two more per keypad above 8.
    refresh_keypad_state(image, false);
    EXPECT_EQ(image.extended_input_count(), 10);
    EXPECT_EQ(std::as_const(image).record(BlockId::Keypad, 0).get(keypad::present), 1u);
    EXPECT_EQ(std::as_const(image).record(BlockId::Keypad, 1).get(keypad::present), 0u);
    image.set_keypad_present(2, true);
    image.record(BlockId::Keypad, 1).set_text(keypad::name, "Hall");
    // With true as the second argument, the test expects the name just typed into keypad record 1
    // to be cleared.
    refresh_keypad_state(image, true);
    EXPECT_EQ(image.extended_input_count(), 12);
    EXPECT_EQ(std::as_const(image).record(BlockId::Keypad, 1).text(keypad::name), "");

    ConfigImage other;
    initialise_model(other, 2);
    other.set_keypad_present(2, true);
    refresh_keypad_state(other, false);
    // Model 2 stays at 8 inputs whatever keypads are marked present.
    EXPECT_EQ(other.extended_input_count(), 8);
}

// A session as the opening keeps it: "." in place of the model character.
SessionInfo session_of(int model)
{
    // Index 1 holds '.', model 0's character. adopt_module must replace it with the detected
    // model's character, as the first test below shows with '*' for model 1.
    SessionInfo session;
    session.identity.model_code = model;
    session.identity.bytes = {'3', '.', '7', '1'};
    return session;
}

// What a detected module tells the image, the same for the window and the command line: the
// expander, a reported power-supply unit, the accessories and the true identification.
TEST(ModuleAdoption, TheImageKeepsWhatTheModuleSaidAboutItself)
{
    {
        SessionInfo session = session_of(1);
        session.expander = true;
        session.power_supply = PowerSupplyDescriptor{};
        // With this descriptor and the expander reported, the test expects kind 1, the expander on
        // and the identification carrying model 1's character.
        session.power_supply->bytes = {'1', '0', '1', '0', 1};
        ConfigImage image;
        adopt_module(image, session);
        EXPECT_EQ(image.model_code(), 1);
        EXPECT_TRUE(image.expander());
        EXPECT_EQ(image.power_supply_kind(), 1);
        EXPECT_EQ(image.identification(), (std::array<std::uint8_t, 4>{'3', '*', '7', '1'}));
    }
    {
        // No unit reported, or the descriptor's leading blank: the kind stays as it was.
        for (const bool described : {false, true}) {
            SessionInfo session = session_of(2);
            if (described) {
                session.power_supply = PowerSupplyDescriptor{};
                session.power_supply->bytes[0] = ' ';
            }
            ConfigImage image;
            image.set_power_supply_kind(0);
            adopt_module(image, session);
            EXPECT_EQ(image.power_supply_kind(), 0) << described;
            EXPECT_FALSE(image.expander());
        }
    }
    {
        SessionInfo session = session_of(5);
        // A report in extension slot 1 makes keypad 1 present, while MMS and keypad 2 stay off on
        // model 5.
        session.extensions[1].bytes = {'1', '0', '1', '0', 1};
        ConfigImage image;
        adopt_module(image, session);
        EXPECT_FALSE(image.mms_present());
        EXPECT_TRUE(image.keypad_present(1));
        EXPECT_FALSE(image.keypad_present(2));
    }
}

// The model's initialiser runs on its first detection only, and only when flags are given.
TEST(ModuleAdoption, FirstDetectionInitialisesOnce)
{
    DetectionFlags flags;
    ConfigImage image = dirty_image();
    // With flags given, the first adoption of code 2 runs its initialiser and sets 40. The second
    // adoption finds the flag taken and keeps the edited 7.
    adopt_module(image, session_of(2), &flags);
    EXPECT_EQ(image.view(BlockId::Options).get(options::daily_sms_limit), 40u);
    image.view(BlockId::Options).set(options::daily_sms_limit, 7);
    adopt_module(image, session_of(2), &flags);
    EXPECT_EQ(image.view(BlockId::Options).get(options::daily_sms_limit), 7u);

    ConfigImage kept = dirty_image();
    // Without flags nothing is initialised, so the dirty value remains.
    adopt_module(kept, session_of(3));
    EXPECT_NE(kept.view(BlockId::Options).get(options::daily_sms_limit), 40u);
}

TEST(ModelLayout, PagesAndGridsPerModel)
{
    // The plain and PS variants of model 2 differ in the tamper/mains group; the PS variant also
    // gets the extended-inputs page rather than the basic one.
    const ModelLayout plain40 = model_layout(2, false, 8);
    const ModelLayout ps40 = model_layout(2, true, 8);
    EXPECT_FALSE(plain40.tamper_mains_group);
    EXPECT_TRUE(ps40.tamper_mains_group);
    EXPECT_TRUE(ps40.extended_inputs_page);
    EXPECT_FALSE(ps40.basic_inputs_page);
    EXPECT_EQ(ps40.output_grid_rows, 7);
    EXPECT_EQ(ps40.input_grid_columns, 9);

    const ModelLayout gate = model_layout(4, false, 8);
    EXPECT_EQ(gate.phone_rows, 30);
    EXPECT_EQ(gate.mask_phone_columns, 30);
    EXPECT_TRUE(gate.clip_list_column);
    EXPECT_TRUE(gate.notify_repeat_control);

    const ModelLayout model0 = model_layout(0, true, 8);
    // Model 0's PIN mask is one position shorter than model 1's.
    EXPECT_EQ(model0.pin_mask, "9999;1;_");
    EXPECT_EQ(model0.basic_polarities.size(), 3u);
    EXPECT_EQ(model0.basic_types.size(), 5u);
    EXPECT_FALSE(model0.events_page);
    EXPECT_FALSE(model0.tamper_mains_group);
    EXPECT_EQ(model0.incoming_call_phones, 4);
    EXPECT_EQ(model0.disabled_controls.size(), 15u);
    EXPECT_EQ(model0.status_output_labels.front(), "OUT4 (+)");

    const ModelLayout model1 = model_layout(1, false, 8);
    EXPECT_EQ(model1.pin_mask, "99999;1;_");
    EXPECT_EQ(model1.basic_polarities[2], (ListItem{-1, "EOL"}));
    EXPECT_EQ(model1.basic_types.back(), (ListItem{2, {}}));
    EXPECT_TRUE(model1.disabled_controls.empty());

    const ModelLayout model3 = model_layout(3, false, 8);
    EXPECT_TRUE(model3.gateway_page);
    EXPECT_EQ(model3.output_grid_rows, 9);
    EXPECT_EQ(model3.output_events.back(), (ListItem{-1, "DTMF"}));

    const ModelLayout model5 = model_layout(5, false, 12);
    EXPECT_EQ(model5.input_grid_rows, 12);
    EXPECT_EQ(model5.input_grid_columns, 10);
    EXPECT_TRUE(model5.outputs_5_8_page);
    EXPECT_TRUE(model5.options2_page);
    EXPECT_EQ(model5.output_events.size(), 15u);
    EXPECT_EQ(model5.output_events.back(), (ListItem{-1, "Timer 4"}));

    const ModelLayout model6 = model_layout(6, false, 8);
    EXPECT_FALSE(model6.input_types_editable);
    EXPECT_FALSE(model6.control_mask_grid);
    EXPECT_EQ(model6.output_events.size(), 4u);
    // The test expects short polarity rows at (6, 1) and (2, 7), but not at (2, 6).
    EXPECT_TRUE(short_polarity_row(6, 1));
    EXPECT_FALSE(short_polarity_row(2, 6));
    EXPECT_TRUE(short_polarity_row(2, 7));
}

// The window's output check lists are output_event_list() and short_output_event_list(); every
// model with an output grid must offer one of them first, so the window and the layouts agree.
TEST(ModelLayout, OutputEventsStartWithTheSharedLists)
{
    int checked = 0;
    for (int code = 0; code < kModelCount; ++code) {
        const ModelLayout layout = model_layout(code, false, 8);
        if (!layout.output_grid_page)
            continue;
        // Models with reduced editors are checked against the short list, and all others against
        // the full one.
        const auto shared = model_info(code).reduced_editors ? short_output_event_list() : output_event_list();
        ASSERT_GE(layout.output_events.size(), shared.size()) << "model " << code;
        EXPECT_TRUE(std::equal(shared.begin(), shared.end(), layout.output_events.begin())) << "model " << code;
        ++checked;
    }
    // Two models have no output grid page and are skipped, so kModelCount - 2 layouts are checked.
    EXPECT_EQ(checked, kModelCount - 2);  // all but the two basic models
}

}  // namespace
}  // namespace lumtar
