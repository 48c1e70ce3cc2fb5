#pragma once

#include <optional>

namespace lumtar {

class ConfigImage;

// The Add and Delete entries of the accessory menus: what each does to the image and what the
// window shows. The window applies the outcome (pages, status text, grid refresh); the rules
// live here.

enum class Accessory { Expander, PowerSupply, Mms, Keypad };
enum class AccessoryAction { Add, Delete };

struct AccessoryOutcome {
    bool changed = false;             // the image's accessory state changed
    std::optional<int> message;       // catalogue key for status-bar panel 0
    bool activate_page = false;       // make the accessory's page the active page
};

// Expander, Add: models 0 and 1 set the expander flag (message texts of inputs 1-4 then hold
// 10 characters); other models show IDS_386. Delete clears it.
// Power supply, Add: clears the MMS flag first; model 6 shows IDS_390, model 0 IDS_284, model 1
// with firmware 1.6 or older IDS_283; otherwise the kind becomes 1. Delete: kind none.
// MMS, Add: other models than 5 show IDS_280, and in every case the MMS flag is set and the
// power supply removed. Delete: clears the flag when set.
// Keypad, Add: model 5 sets both panel flags and refreshes the keypad state with a clear of the
// keypad records; other models show IDS_280. Delete: clears both flags when one is set (the
// input count stays until the layout is applied again).
AccessoryOutcome apply_accessory(ConfigImage& image, Accessory accessory, AccessoryAction action);

// Firmware 1.6 or older, by the identification's first and third characters.
bool firmware_16_or_older(const ConfigImage& image);

}  // namespace lumtar
