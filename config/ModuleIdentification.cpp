#include "config/ModuleIdentification.h"

#include "config/ConfigImage.h"
#include "config/ModelSetup.h"
#include "base/ModelTable.h"
#include "base/SessionInfo.h"

namespace lumtar {

std::array<std::uint8_t, 4> module_identification(const SessionInfo& session)
{
    // The session keeps "." in place of the model character; the model code says which it was.
    std::array<std::uint8_t, 4> identification = session.identity.bytes;
    if (const ModelInfo* model = find_model(session.identity.model_code))
        identification[1] = static_cast<std::uint8_t>(model->identification);
    return identification;
}

void adopt_module(ConfigImage& image, const SessionInfo& session, DetectionFlags* flags)
{
    const int code = session.identity.model_code;
    apply_detected_model(image, code, session.ps_variant);
    if (flags && !session.firmware_too_old && flags->take(code))
        initialise_model(image, code);
    // After the initialiser: the image keeps what the module said about itself.
    image.set_identification(module_identification(session));
    image.set_expander(session.expander);
    // A unit the module reports is one the configuration serves: its messages travel.
    if (session.power_supply && session.power_supply->connected())
        image.set_power_supply_kind(1);
    image.set_mms_present(session.extensions[0].present());
    image.set_keypad_present(1, session.extensions[1].present());
    image.set_keypad_present(2, session.extensions[2].present());
    if (model_info(code).accessory_blocks)
        refresh_keypad_state(image, false);
}

}  // namespace lumtar
