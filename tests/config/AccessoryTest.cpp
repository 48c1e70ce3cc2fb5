/*
 * Tests apply_accessory, which adds or removes the expander, power supply, MMS module or keypads
 * in an image built for a model and a firmware identification. It also tests the power-supply and
 * gateway pages, which gather values into a ConfigImage and spread them back. Each menu case
 * builds its image with image_in, applies one action, and compares the outcome and the State that
 * state_of reads back. The page tests check which bits and bytes a gather leaves alone and that
 * spread returns what gather stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/AccessoryMenu.h"
#include "config/AccessorySettings.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"

namespace lumtar {
namespace {

using namespace fields;

constexpr std::uint8_t kMarker = 0x5A;

// The accessory state a menu entry reads and changes.
struct State {
    bool expander = false;
    int power_supply = 0;
    bool mms = false;
    // True only when both keypad panels are present, which is how state_of reads it.
    bool keypads = false;
    // Starts at 8; the keypad cases expect 12 after an add and still 12 after a delete.
    int input_count = 8;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os)
{
    *os << "{expander " << s.expander << ", psu " << s.power_supply << ", mms " << s.mms << ", keypads "
        << s.keypads << ", inputs " << s.input_count << "}";
}

State state_of(const ConfigImage& image)
{
    return {image.expander(), image.power_supply_kind(), image.mms_present(),
            image.keypad_present(1) && image.keypad_present(2), image.extended_input_count()};
}

// Model defaults come first and the identification and State are written over them, so the action
// starts from exactly the State given.
ConfigImage image_in(int code, const std::array<std::uint8_t, 4>& identification, const State& state)
{
    ConfigImage image;
    initialise_model(image, code);
    image.set_identification(identification);
    image.set_expander(state.expander);
    image.set_power_supply_kind(state.power_supply);
    image.set_mms_present(state.mms);
    image.set_keypad_present(1, state.keypads);
    image.set_keypad_present(2, state.keypads);
    image.set_extended_input_count(state.input_count);
    return image;
}

constexpr std::array<std::uint8_t, 4> kV16{'1', '*', '6', '0'};
constexpr std::array<std::uint8_t, 4> kV15{'1', '*', '5', '9'};
constexpr std::array<std::uint8_t, 4> kV17{'1', '*', '7', '0'};
constexpr std::array<std::uint8_t, 4> kV20{'2', '*', '0', '0'};
constexpr std::array<std::uint8_t, 4> kChosen{0, '*', 0, 0};  // a model chosen from the menu
constexpr std::array<std::uint8_t, 4> kV3{'3', '@', '7', '1'};

struct MenuCase {
    const char* what;
    int code;
    std::array<std::uint8_t, 4> identification;
    State before;
    Accessory accessory;
    AccessoryAction action;
    // The message key the action reports, or nothing. A warning can come with a change, as for MMS
    // on models 0 and 2.
    std::optional<int> message;
    bool changed;
    bool activate;
    State after;
};

TEST(AccessoryMenu, EntriesPerModelAndFirmware)
{
    using enum Accessory;
    using enum AccessoryAction;
    const State none;
    const State with_mms{.mms = true};
    const State with_psu{.power_supply = 1};
    const State with_expander{.expander = true};
    const State with_keypads{.keypads = true, .input_count = 12};
    // The table spells out the rules. Power supply and MMS exclude each other, so adding one drops
    // the other, even where the add itself is refused (model 6 with MMS). Model 1 takes a power
    // supply only with firmware after 1.6 or when chosen from the menu. Deleting something absent
    // changes nothing.
    const std::vector<MenuCase> cases = {
        {"expander on model 0", 0, kChosen, none, Expander, Add, {}, true, true, with_expander},
        {"expander on model 1", 1, kV16, none, Expander, Add, {}, true, true, with_expander},
        {"expander on model 6", 6, kV20, none, Expander, Add, ids::kBookmarkNotAvailable, false, false, none},
        {"expander removed", 0, kChosen, with_expander, Expander, Delete, {}, true, false, none},
        {"psu on model 0", 0, kChosen, none, PowerSupply, Add, ids::kBookmarkVexa30Only, false, false, none},
        {"psu on model 6", 6, kV20, none, PowerSupply, Add, ids::kBookmarkNotForVexa35, false, false, none},
        {"psu on model 6 still drops the MMS module", 6, kV20, with_mms, PowerSupply, Add,
         ids::kBookmarkNotForVexa35, true, false, none},
        {"psu on model 1, firmware 1.6", 1, kV16, none, PowerSupply, Add, ids::kBookmarkUpdateVexa30, false, false,
         none},
        {"psu on model 1, firmware 1.5", 1, kV15, none, PowerSupply, Add, ids::kBookmarkUpdateVexa30, false, false,
         none},
        {"psu on model 1, firmware 1.7", 1, kV17, none, PowerSupply, Add, {}, true, true, with_psu},
        {"psu on model 1, firmware 2.0", 1, kV20, none, PowerSupply, Add, {}, true, true, with_psu},
        {"psu on model 1 chosen from the menu", 1, kChosen, none, PowerSupply, Add, {}, true, true, with_psu},
        {"psu replaces the MMS module", 5, kV3, with_mms, PowerSupply, Add, {}, true, true, with_psu},
        {"psu removed", 2, kV20, with_psu, PowerSupply, Delete, {}, true, false, none},
        {"mms on model 5", 5, kV3, with_psu, Mms, Add, {}, true, true, with_mms},
        {"mms on model 2: warned, added", 2, kV20, with_psu, Mms, Add, ids::kBookmarkVexa40PlusOnly, true, true,
         with_mms},
        {"mms on model 0: warned, added", 0, kChosen, none, Mms, Add, ids::kBookmarkVexa40PlusOnly, true, true,
         with_mms},
        {"mms removed", 5, kV3, with_mms, Mms, Delete, {}, true, false, none},
        {"mms removed when absent", 5, kV3, none, Mms, Delete, {}, false, false, none},
        {"keypads on model 5", 5, kV3, none, Keypad, Add, {}, true, true, with_keypads},
        {"keypads on model 6", 6, kV20, none, Keypad, Add, ids::kBookmarkVexa40PlusOnly, false, false, none},
        {"keypads on model 0", 0, kChosen, none, Keypad, Add, ids::kBookmarkVexa40PlusOnly, false, false, none},
        {"keypads removed, inputs stay", 5, kV3, with_keypads, Keypad, Delete, {}, true, false,
         State{.input_count = 12}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigImage image = image_in(c.code, c.identification, c.before);
        const AccessoryOutcome outcome = apply_accessory(image, c.accessory, c.action);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.changed, c.changed);
        EXPECT_EQ(outcome.activate_page, c.activate);
        EXPECT_EQ(state_of(image), c.after);
    }
}

TEST(AccessoryMenu, KeypadAddClearsTheRecordsAndMarksThePanels)
{
    ConfigImage image = image_in(5, kV3, {});
    // Filling the keypad block with the marker first shows that the add rewrites both panel
    // records, not just their present flags: each then holds 615 zero bytes besides the flag.
    std::ranges::fill(image.block(BlockId::Keypad), kMarker);
    apply_accessory(image, Accessory::Keypad, AccessoryAction::Add);
    for (std::size_t panel = 0; panel < 2; ++panel) {
        const auto record = std::as_const(image).record(BlockId::Keypad, panel);
        EXPECT_EQ(record.get(keypad::present), 1u);
        EXPECT_EQ(record.text(keypad::name), "");
        EXPECT_EQ(std::ranges::count(record.bytes(), 0), 615);
    }
}

TEST(AccessoryMenu, FirmwareOneSixOrOlder)
{
    const std::vector<std::pair<std::array<std::uint8_t, 4>, bool>> cases = {
        {kV16, true}, {kV15, true}, {{'1', '*', '0', '0'}, true}, {kV17, false}, {kV20, false}, {kChosen, false}};
    for (const auto& [identification, old] : cases) {
        ConfigImage image;
        image.set_identification(identification);
        EXPECT_EQ(firmware_16_or_older(image), old) << identification[0] << identification[2];
    }
}

PowerSupplyValues psu_values()
{
    PowerSupplyValues v;
    // Seven texts, the last longer than a text slot holds, and eight phone flags; phones 5 to 8 go
    // to a separate modem byte.
    v.texts = {"Failure", "Failure end", "Mains lost", "Mains back", "Armed", "Disarmed", "PANIC button!"};
    v.phones = {true, false, false, true, false, true, true, false};
    v.arming_from_unit = true;
    v.loud_panic = false;
    return v;
}

TEST(PowerSupplySettings, GatherKeepsOtherBitsAndCutsTexts)
{
    for (const int code : {1, 2, 5}) {
        SCOPED_TRACE(code);
        ConfigImage image;
        initialise_model(image, code);
        image.view(BlockId::PsuMessages).set(psu_message::options, 0xFF);
        image.view(BlockId::Modem).set(modem::psu_phones_5_8, 0xA5);
        gather_power_supply(image, psu_values());
        const auto view = std::as_const(image);
        // The gather keeps the top two bits of the 0xFF start and takes the lower six from the
        // values, giving 0xD9.
        EXPECT_EQ(view.view(BlockId::PsuMessages).get(psu_message::options), 0xC0u | 0x10u | 0x09u);
        const bool eight_phones = model_info(code).tamper_and_modem;
        // Only models with tamper_and_modem store phones 5 to 8. Their flags false, true, true,
        // false set the low nibble to 0110, so 0xA5 becomes 0xA6 while the high nibble stays.
        // Other models leave the byte alone.
        EXPECT_EQ(view.view(BlockId::Modem).get(modem::psu_phones_5_8), eight_phones ? 0xA6u : 0xA5u);
        EXPECT_EQ(view.record(BlockId::PsuTexts, 6).text(slot::psu_text), "PANIC butto");
        PowerSupplyValues expected = psu_values();
        expected.texts[6] = "PANIC butto";
        if (!eight_phones)
            expected.phones = {true, false, false, true, true, false, true, false};  // 0xA5's low bits
        // Spread reads phones 5 to 8 from that byte, so on models without eight phones they show
        // 0xA5's bits, not the values gathered.
        EXPECT_EQ(spread_power_supply(image), expected);
    }
}

GatewayValues gateway_values()
{
    GatewayValues v;
    v.outgoing_numbers = 3;
    // The five flags go to the low five option bits, bit k from flag k: 1 + 4 + 8 = 0x0D.
    v.options = {true, false, true, true, false};
    v.prefix_add = "0048";
    v.prefix_remove = "+48";
    v.output_phones = {"+48601234567", "", "112", "1234567890123456", "", "", "", "999"};
    v.microphone_gain = 0;
    v.earpiece_gain = 77;
    return v;
}

TEST(GatewaySettings, RoundTripKeepsTheBytesNoPageEdits)
{
    ConfigImage image;
    initialise_model(image, 3);
    // The marker in every byte shows what the gather leaves untouched: the top three option bits,
    // byte_a, byte_b and the whole table.
    std::ranges::fill(image.block(BlockId::Gateway), kMarker);
    gather_gateway(image, gateway_values());
    EXPECT_EQ(spread_gateway(image), gateway_values());
    const auto block = std::as_const(image).view(BlockId::Gateway);
    EXPECT_EQ(block.get(gateway::options), (kMarker & ~0x1Fu) | 0x0Du);
    EXPECT_EQ(block.get(gateway::byte_a), kMarker);
    EXPECT_EQ(block.get(gateway::byte_b), kMarker);
    EXPECT_TRUE(std::ranges::all_of(block.bytes(gateway::table), [](std::uint8_t b) { return b == kMarker; }));
    // The 16-character phone fills its slot without a terminator.
    EXPECT_EQ(block.bytes(gateway::output_phone, 3).back(), '6');

    // Gathering what spread returns must give the same image byte for byte, so spread loses
    // nothing the gather wrote.
    const ConfigImage gathered = image;
    gather_gateway(image, spread_gateway(image));
    EXPECT_EQ(image, gathered);
}

TEST(GatewaySettings, ValuesAreKeptInsideTheControls)
{
    ConfigImage image;
    initialise_model(image, 3);
    GatewayValues values = gateway_values();
    values.outgoing_numbers = 9;
    values.microphone_gain = -4;
    values.earpiece_gain = 150;
    values.prefix_add = "1234567890123";
    // Each value is out of range for its control, and spread shows what was stored: nine outgoing
    // numbers become three, a negative gain becomes 0, 150 becomes kGainMax, and the prefix keeps
    // its first nine characters.
    gather_gateway(image, values);
    const GatewayValues shown = spread_gateway(image);
    EXPECT_EQ(shown.outgoing_numbers, 3);
    EXPECT_EQ(shown.microphone_gain, 0);
    EXPECT_EQ(shown.earpiece_gain, kGainMax);
    EXPECT_EQ(shown.prefix_add, "123456789");
}

TEST(GatewaySettings, OnlyTheGatewayModelIsWritten)
{
    for (const ModelInfo& model : model_table()) {
        ConfigImage image;
        initialise_model(image, model.code);
        const ConfigImage before = image;
        gather_gateway(image, gateway_values());
        // The gather changes an image only for a model with the gateway flag; every other model's
        // image stays equal to its defaults.
        EXPECT_EQ(image == before, !model.gateway) << model.name;
    }
}

}  // namespace
}  // namespace lumtar
