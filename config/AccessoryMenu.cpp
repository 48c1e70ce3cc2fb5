/*
 * Turns an Add or Delete choice on one of four accessories into changes to the configuration image
 * and an outcome for the window. An add first looks up the model's entry by the image's model
 * code. It then either refuses with a message key, or sets the image flags and asks for the
 * accessory's page. A delete clears the flags and reports a change only when something was set.
 * The power supply and the MMS module share state: adding either one clears the other.
 */
#include "config/AccessoryMenu.h"

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/ConfigImage.h"
#include "config/ModelSetup.h"

namespace lumtar {

namespace {

constexpr int kPowerSupplyNone = 0;
constexpr int kPowerSupplyFirstKind = 1;

// A refusal carries a message key and never activates a page; changed is true only when the caller
// already altered the image before refusing.
AccessoryOutcome refused(int message, bool changed = false)
{
    return {.changed = changed, .message = message, .activate_page = false};
}

AccessoryOutcome added()
{
    return {.changed = true, .message = std::nullopt, .activate_page = true};
}

AccessoryOutcome removed(bool was_present)
{
    return {.changed = was_present, .message = std::nullopt, .activate_page = false};
}

// Either of the two panel flags counts as a keypad being present.
bool any_keypad(const ConfigImage& image)
{
    return image.keypad_present(1) || image.keypad_present(2);
}

AccessoryOutcome add_expander(ConfigImage& image, const ModelInfo& model)
{
    if (!model.basic_io)
        return refused(ids::kBookmarkNotAvailable);
    image.set_expander(true);
    return added();
}

// The power-supply unit and the MMS module exclude each other: the MMS flag goes first, even
// when the unit is then refused.
AccessoryOutcome add_power_supply(ConfigImage& image, const ModelInfo& model)
{
    const bool had_mms = image.mms_present();
    image.set_mms_present(false);
    // A non-negative refusal value is itself the message key shown; a negative value means the
    // model takes the unit.
    if (model.power_supply_refusal >= 0)
        return refused(model.power_supply_refusal, had_mms);
    // Under this rule the identification "1.6" or "1.2" is refused, while "1.7" or "2.0" is not.
    if (model.power_supply == PsuRule::FirmwareAbove16 && firmware_16_or_older(image))
        return refused(ids::kBookmarkUpdateVexa30, had_mms);
    image.set_power_supply_kind(kPowerSupplyFirstKind);
    return added();
}

// Other models are warned, yet get the module all the same.
AccessoryOutcome add_mms(ConfigImage& image, const ModelInfo& model)
{
    image.set_mms_present(true);
    image.set_power_supply_kind(kPowerSupplyNone);
    AccessoryOutcome outcome = added();
    // Models without accessory blocks still keep the module; only the message differs, and changed
    // and activate_page stay true.
    if (!model.accessory_blocks)
        outcome.message = ids::kBookmarkVexa40PlusOnly;
    return outcome;
}

AccessoryOutcome add_keypad(ConfigImage& image, const ModelInfo& model)
{
    if (!model.accessory_blocks)
        return refused(ids::kBookmarkVexa40PlusOnly);
    image.set_keypad_present(1, true);
    image.set_keypad_present(2, true);
    // Called after both flags are set, so the refresh sees the keypad as present.
    refresh_keypad_state(image, true);
    return added();
}

AccessoryOutcome add(ConfigImage& image, Accessory accessory)
{
    const ModelInfo& model = model_info(image.model_code());
    switch (accessory) {
    case Accessory::Expander:
        return add_expander(image, model);
    case Accessory::PowerSupply:
        return add_power_supply(image, model);
    case Accessory::Mms:
        return add_mms(image, model);
    case Accessory::Keypad:
        return add_keypad(image, model);
    }
    // Reached only for a value outside the enumeration: an outcome with no change, message or
    // page.
    return {};
}

AccessoryOutcome remove(ConfigImage& image, Accessory accessory)
{
    switch (accessory) {
    case Accessory::Expander: {
        const bool was = image.expander();
        image.set_expander(false);
        return removed(was);
    }
    case Accessory::PowerSupply: {
        // Any kind other than none counts as present.
        const bool was = image.power_supply_kind() != kPowerSupplyNone;
        image.set_power_supply_kind(kPowerSupplyNone);
        return removed(was);
    }
    case Accessory::Mms: {
        const bool was = image.mms_present();
        image.set_mms_present(false);
        return removed(was);
    }
    case Accessory::Keypad: {
        // The input count stays until the model's layout is applied again.
        const bool was = any_keypad(image);
        image.set_keypad_present(1, false);
        image.set_keypad_present(2, false);
        return removed(was);
    }
    }
    return {};
}

}  // namespace

AccessoryOutcome apply_accessory(ConfigImage& image, Accessory accessory, AccessoryAction action)
{
    // Any action other than Add, that is Delete, removes.
    return action == AccessoryAction::Add ? add(image, accessory) : remove(image, accessory);
}

bool firmware_16_or_older(const ConfigImage& image)
{
    const auto identification = image.identification();
    // Only characters 0 and 2 are read: a first character other than '1' is never counted as old,
    // whatever the third.
    return identification[0] == '1' && identification[2] <= '6';
}

}  // namespace lumtar
