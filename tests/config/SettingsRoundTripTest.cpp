/*
 * Checks that spreading a gathered image into page values and gathering those values again leaves
 * every field as it was, for every model in the table. Pages holds the values of the simple pages
 * and Grids those of the input, output and accessory pages. gather_pages runs every gather step in
 * a fixed order and ends with finish_gather. differing_names turns any byte change into field
 * names, so a failure reports which fields moved.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <string>
#include <vector>

#include "base/ModelTable.h"
#include "config/AccessorySettings.h"
#include "config/BasicInputOutputGrids.h"
#include "config/InputOutputGrids.h"
#include "config/KeypadGrids.h"
#include "config/MmsSettings.h"
#include "config/OneWireGrid.h"
#include "config/TimerGrid.h"
#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"
#include "config/OptionSettings.h"
#include "config/PhoneSettings.h"
#include "config/TransferRules.h"

namespace lumtar {
namespace {

// What the phones, options, power-supply and gateway pages hold.
struct Pages {
    std::vector<std::string> phones;
    std::string sms_centre;
    std::string pin;
    // Option values, power-supply values and gateway values, each read and written as one unit by
    // its own spread and gather pair.
    OptionValues options;
    PowerSupplyValues power_supply;
    GatewayValues gateway;
};

// What every other page holds: inputs and outputs, and the accessory blocks of model 5.
struct Grids {
    std::vector<BasicInputRow> basic_inputs;
    std::vector<BasicInputRow> expander_inputs;
    std::vector<BasicOutputRow> basic_outputs;
    std::vector<InputRow> inputs;
    std::vector<OutputColumn> outputs;
    OneWireValues onewire;
    // One row for each of the kTimerCount timers, matching the fixed-size array that spread_timers
    // returns.
    std::array<TimerRow, kTimerCount> timers;
    KeypadValues keypad;
    MmsValues mms;
};

// Every catalogue text stands for itself, so that each list entry is told apart.
EditorTexts texts_of(const ConfigImage& image)
{
    // Each catalogue text becomes "#" followed by its id, so no two list entries share a text and
    // a wrong choice cannot map back to the same byte.
    return editor_texts(image.model_code(), [](int ids) { return "#" + std::to_string(ids); });
}

// One operator and a fixed video-input list, passed to both spread_mms and gather_mms so the two
// sides resolve choices against the same lists.
const std::vector<MmsOperatorsFile::Operator> kOperators = {
    {"Net", {"a", "b", "c", "http://mms.example", "10.0.0.1", "8080"}, 'x'},
};
const std::vector<std::string> kVideoInputs = {"-", "CH1", "CH2", "CH3", "CH4"};

Pages spread_pages(const ConfigImage& image)
{
    return {spread_phones(image), spread_sms_centre(image),      spread_pin(image),
            spread_options(image), spread_power_supply(image), spread_gateway(image)};
}

Grids spread_grids(const ConfigImage& image)
{
    // The grids are spread with the same texts that gather_pages uses, so each chosen entry maps
    // back to its stored value.
    const EditorTexts texts = texts_of(image);
    Grids grids;
    // Expander rows are spread for every basic input slot, but gather_pages writes them back only
    // when the image has an expander.
    for (int n = 0; n < kBasicInputs; ++n) {
        grids.basic_inputs.push_back(spread_basic_input(image, texts, n));
        grids.expander_inputs.push_back(spread_expander_input(image, texts, n));
    }
    for (int n = 0; n < kBasicOutputs; ++n)
        grids.basic_outputs.push_back(spread_basic_output(image, texts, n));
    grids.inputs = spread_inputs(image, texts);
    grids.outputs = spread_outputs(image, texts);
    grids.onewire = spread_onewire(image);
    grids.timers = spread_timers(image);
    grids.keypad = spread_keypad(image);
    grids.mms = spread_mms(image, kOperators, kVideoInputs);
    return grids;
}

// The gather step as the window runs it, in its order, for the pages the model shows.
void gather_pages(ConfigImage& image, const Pages& pages, const Grids* grids = nullptr)
{
    const ModelInfo& model = model_info(image.model_code());
    const EditorTexts texts = texts_of(image);
    // The touched blocks are zeroed first, so any byte no later step writes comes out as zero on
    // both passes of a round trip.
    zero_blocks_for_gather(image);
    gather_phones(image, pages.phones);
    // With no grids only the page values are gathered. The model flags decide which grid family is
    // written: basic inputs and outputs, or the extended ones, plus the accessory blocks.
    if (grids && model.accessory_blocks)
        gather_mms(image, grids->mms, kOperators, kVideoInputs);
    gather_sms_centre(image, pages.sms_centre);
    if (grids && model.basic_io) {
        for (int n = 0; n < kBasicInputs; ++n)
            gather_basic_input(image, texts, n, grids->basic_inputs[static_cast<std::size_t>(n)]);
        if (image.expander())
            for (int n = 0; n < kExpanderInputs; ++n)
                gather_expander_input(image, texts, n, grids->expander_inputs[static_cast<std::size_t>(n)]);
    }
    gather_pin(image, pages.pin);
    gather_options(image, pages.options);
    if (grids && model.basic_io)
        for (int n = 0; n < kBasicOutputs; ++n)
            gather_basic_output(image, texts, n, grids->basic_outputs[static_cast<std::size_t>(n)]);
    gather_power_supply(image, pages.power_supply);
    if (grids && !model.basic_io) {
        gather_inputs(image, texts, grids->inputs);
        gather_outputs(image, texts, grids->outputs);
    }
    gather_gateway(image, pages.gateway);
    if (grids && model.accessory_blocks) {
        gather_onewire(image, grids->onewire);
        gather_timers(image, grids->timers);
        gather_keypad(image, grids->keypad);
    }
    // Runs last, with the standard code page, after every field has been written.
    finish_gather(image, CodePage::standard());
}

Pages edited_pages(int phones)
{
    Pages pages;
    // Every third phone, starting with phone 0, is left empty. Phone 4, for example, becomes "+48
    // 604-123-454", so both empty and formatted cells take part.
    for (int n = 0; n < phones; ++n)
        pages.phones.push_back(n % 3 == 0 ? "" : "+48 60" + std::to_string(n) + "-123-45" + std::to_string(n % 10));
    pages.sms_centre = "+48601000310";
    pages.pin = "1234";
    OptionValues& o = pages.options;
    o.test_on = true;
    o.test_schedule = 1;
    o.test_kind = 1;
    o.test_text = "Test message: all OK.";
    o.failure_text = "Failure \xB9\xEA";  // code-page letters
    o.failure_end_text = "Restored";
    o.sms_control_code = "AB12";
    o.incoming_calls = 1;
    o.incoming_call_time = 12;
    // A negative value, so a signed field is part of the round trip.
    o.clock_correction = -30;
    o.tamper_text = "Tamper";
    o.mains_loss_text = "Mains lost, site 4";
    o.mains_back_text = "Mains back";
    o.mains_loss_delay = 60;
    o.notify_repeat_minutes = 45;
    o.tamper_as_24h = true;
    pages.power_supply.texts = {"Fail", "Fail end", "AC lost", "AC back", "Armed", "Disarmed", "Panic"};
    // Eight phone flags, of which some are set and some are not.
    pages.power_supply.phones = {true, true, false, false, false, false, true, true};
    pages.gateway.prefix_add = "00";
    pages.gateway.output_phones[0] = "+48601234567";
    return pages;
}

std::vector<std::string> differing_names(const ConfigImage& a, const ConfigImage& b)
{
    std::vector<std::string> names;
    for (const FieldEntry* entry : differing_fields(a, b))
        names.push_back(entry->name);
    return names;
}

// An image our own gather produced comes back byte for byte through a spread and a gather,
// for every model, with and without a power-supply unit.
TEST(SettingsRoundTrip, SpreadThenGatherChangesNoByte)
{
    for (const ModelInfo& model : model_table()) {
        // Each power-supply kind is set on the image before the gather, so every kind goes through
        // the round trip.
        for (const int power_supply : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << model.name << ", power supply " << power_supply);
            ConfigImage image;
            initialise_model(image, model.code);
            image.set_power_supply_kind(power_supply);
            gather_pages(image, edited_pages(model.phones));
            // The image after the first gather is the reference, since it already holds only what
            // this code writes.
            const ConfigImage gathered = image;
            gather_pages(image, spread_pages(image));
            EXPECT_EQ(differing_names(gathered, image), std::vector<std::string>{});
        }
    }
}

// The same for the whole image, every page's grids included, with the accessories a model takes.
TEST(SettingsRoundTrip, WholeImageSpreadThenGatherChangesNoByte)
{
    for (const ModelInfo& model : model_table()) {
        SCOPED_TRACE(model.name);
        ConfigImage image;
        initialise_model(image, model.code);
        // The expander and the accessories are switched on so that their blocks are gathered too,
        // not skipped.
        if (model.basic_io)
            image.set_expander(true);
        if (model.accessory_blocks) {
            image.set_mms_present(true);
            image.set_keypad_present(1, true);
            image.set_keypad_present(2, true);
            refresh_keypad_state(image, true);
        }
        // The grids are spread from the freshly set-up image, so every row starts valid, and then
        // a few cells are edited.
        Grids grids = spread_grids(image);
        for (BasicInputRow& row : grids.basic_inputs)
            row.violation = "Door open";
        for (InputRow& row : grids.inputs) {
            row.violation = "Window";
            row.voice_codes = "1,m";
        }
        if (!grids.outputs.empty())
            grids.outputs[0].sms_on = "Gate";
        grids.onewire.rows[0].text = "Too hot";
        grids.onewire.rows[2].text = "Sensor lost";
        grids.timers[1] = {"07:30", "22:15", 1};
        grids.keypad.name = "Hall";
        grids.mms.headlines[0] = "Camera 1";
        grids.mms.provider = 0;
        grids.mms.options[2] = true;
        grids.mms.sequence_inputs = {"CH1", "CH2", "-", "CH4"};
        gather_pages(image, edited_pages(model.phones), &grids);
        const ConfigImage gathered = image;
        // The edits are there to come back.
        const BlockId texts = model.basic_io ? BlockId::InputTexts : BlockId::ExtendedInputTexts;
        // Checks that the edits really reached the image, so an equal result cannot come from
        // blank blocks alone.
        EXPECT_NE(std::as_const(image).block(texts)[0], 0);
        if (model.accessory_blocks) {
            // Timer row 1 was set to turn on at "07:30", so its on hour is 7.
            EXPECT_EQ(std::as_const(image).record(BlockId::Timers, 1).get(fields::timer::on_hour), 7u);
            EXPECT_EQ(spread_onewire(image).rows[2].text, "Sensor lost");
        }

        const Pages pages = spread_pages(image);
        // The grids are spread into a separate value before the gather, because the gather
        // rewrites the image they are read from.
        const Grids again = spread_grids(image);
        gather_pages(image, pages, &again);
        EXPECT_EQ(differing_names(gathered, image), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace lumtar
