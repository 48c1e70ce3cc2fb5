/*
 * Holds the fixed data of each module model and each File > New menu entry, and answers lookups
 * against them. kModels is indexed by model code, so find_model and model_info are bounds checks,
 * while the power-supply and PS-byte rules combine a model's enum fields with the identification
 * bytes a module reports. Menu entries refer back to models by code and carry their own choice-box
 * position, so menu order and choice-box order can differ. find_menu_entry accepts any of an
 * entry's names, or a bare model digit.
 */
#include "base/ModelTable.h"

#include <algorithm>
#include <cctype>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

using enum TransferForm;
using enum PsuRule;
using enum IdleStatusForm;

// Entry i must have code i, since find_model indexes the array by code while
// model_from_identification returns the code field. Fields not named keep the defaults of
// ModelInfo, so model 2, for example, uses the stream transfer and always serves a power supply.
constexpr ModelInfo kModels[kModelCount] = {
    {.code = 0, .name = "Vexa2.0PC", .identification = '.', .phones = 4, .inputs = 4, .outputs = 3,
     .transfer = Blocks, .power_supply = Never, .basic_io = true, .clears_accessories = true, .limited = true,
     .ps_byte = PsByteRule::Never, .phone_queries = false, .idle_status = InputBits,
     .event_records = EventRecordForm::Short, .power_supply_refusal = ids::kBookmarkVexa30Only},
    {.code = 1, .name = "Vexa3.0", .identification = '*', .phones = 4, .inputs = 4, .outputs = 3,
     .transfer = Blocks, .power_supply = FirmwareAbove16, .basic_io = true, .common_settings = true,
     .ps_byte = PsByteRule::Never, .idle_status = InputBitsAndSupply, .final_burst_pause = true,
     .event_records = EventRecordForm::Short},
    {.code = 2, .name = "Vexa4.0", .identification = '#', .phones = 8, .inputs = 8, .packed_extended_inputs = 8,
     .outputs = 4, .common_settings = true, .tamper_and_modem = true, .clears_accessories = true,
     .detection_sets_input_count = true},
    {.code = 3, .name = "Vexa5.0", .identification = '&', .phones = 8, .inputs = 8, .packed_extended_inputs = 8,
     .outputs = 4, .common_settings = true, .tamper_and_modem = true, .gateway = true, .dtmf_codes = true,
     .clears_accessories = true, .detection_sets_input_count = true, .idle_status = InputStatesAndPhone},
    {.code = 4, .name = "Vexa4.0Gate", .identification = '^', .phones = 30, .inputs = 8, .packed_extended_inputs = 8,
     .outputs = 4, .common_settings = true, .tamper_and_modem = true, .phone_masks_30 = true,
     .clears_accessories = true, .detection_sets_input_count = true},
    {.code = 5, .name = "Vexa4.0+", .identification = '@', .phones = 8, .inputs = 8, .packed_extended_inputs = 12,
     .outputs = 8, .common_settings = true, .tamper_and_modem = true, .outputs_5_8 = true, .accessory_blocks = true,
     .ps_byte = PsByteRule::Firmware3, .extension_units = true, .gsm_status_extended = true, .idle_status = TwelveInputStates},
    {.code = 6, .name = "Vexa3.5", .identification = '%', .phones = 8, .inputs = 8, .packed_extended_inputs = 8,
     .outputs = 4, .common_settings = true, .tamper_and_modem = true, .clears_accessories = true,
     .detection_sets_input_count = true, .reduced_editors = true,
     .power_supply_refusal = ids::kBookmarkNotForVexa35},
};

//  form name         caption             choice box          key   code ps     count  choice
constexpr MenuEntry kMenu[kMenuEntryCount] = {
    {"Vexa201",       "Vexa2.0     ",     "Vexa 2.0PC",       "F2", 0, false, true,  0},
    {"Vexa301",       "Vexa3.0",          "Vexa 3.0",         "F3", 1, false, true,  1},
    {"Vexa401",       "Vexa4.0",          "Vexa 4.0",         "F6", 2, false, true,  2},
    {"Vexa40PS1",     "Vexa4.0-PS ",      "Vexa 4.0-PS",      "F7", 2, true,  true,  3},
    {"Vexa501",       "Vexa5.0",          "Vexa 5.0",         "F8", 3, false, true,  6},
    {"Vexa50PS1",     "Vexa5.0-PS",       "Vexa 5.0-PS",      "F9", 3, true,  false, 7},
    {"Vexa40Gate1",   "Vexa4.0 -GATE",    "Vexa 4.0 GATE",    "",   4, false, true,  4},
    {"Vexa40GatePS1", "Vexa4.0-PS-GATE",  "Vexa 4.0-PS GATE", "",   4, true,  false, 5},
    {"Vexa40PLUS1",   "Vexa4.0+",         "Vexa 4.0+",        "",   5, false, false, 8},
    {"Vexa40PLUS1PS", "Vexa4.0-PS+",      "Vexa 4.0- PS+",    "",   5, true,  false, 9},
    {"Vexa35p",       "Vexa3.5",          "Vexa 3.5",         "",   6, false, true,  10},
    {"Vexa35PS1",     "Vexa3.5-PS",       "Vexa 3.5-PS",      "",   6, true,  true,  11},
};

// Removes trailing spaces only, so a caption such as "Vexa2.0     " matches "Vexa2.0".
std::string_view trim_right(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    // ranges::equal also requires equal lengths; each char goes through unsigned char because
    // tolower of a negative value is undefined.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const ModelInfo> model_table()
{
    return kModels;
}

const ModelInfo* find_model(int code)
{
    // Codes outside 0 to 6 give nullptr instead of reading past the array.
    return code >= 0 && code < kModelCount ? &kModels[code] : nullptr;
}

const ModelInfo& model_info(int code)
{
    const ModelInfo* model = find_model(code);
    // An unknown code silently becomes model 0, so a caller that must notice a bad code uses
    // find_model instead.
    return model ? *model : kModels[0];
}

bool serves_power_supply(const ModelInfo& model, const std::array<std::uint8_t, 4>& identification)
{
    switch (model.power_supply) {
    case Never:
        return false;
    case FirmwareAbove16:
        // Byte 0 is the major digit and byte 2 the first minor digit: "1*71" passes because '7' >
        // '6', "1*60" fails, and any major digit of 2 or more passes.
        return identification[0] > '1' || identification[2] > '6';
    case Always:
        return true;
    }
    return false;
}

bool sends_ps_byte(const ModelInfo& model, const std::array<std::uint8_t, 4>& identification)
{
    switch (model.ps_byte) {
    case PsByteRule::Never:
        return false;
    case PsByteRule::Firmware3:
        // A major digit of '3' or higher: "3@10" gives true, "2@90" gives false, which the header
        // treats as firmware too old.
        return identification[0] > '2';
    case PsByteRule::Always:
        return true;
    }
    return false;
}

std::optional<int> model_from_identification(std::uint8_t character)
{
    // The identification characters in kModels are all different, so at most one model matches.
    for (const auto& model : kModels)
        if (static_cast<std::uint8_t>(model.identification) == character)
            return model.code;
    return std::nullopt;
}

std::span<const MenuEntry> menu_entries()
{
    return kMenu;
}

const MenuEntry* choice_entry(int index)
{
    // Searches by choice_index rather than array position because the choice box has its own
    // order: choice_entry(6) is "Vexa501", the fifth menu entry.
    for (const auto& entry : kMenu)
        if (entry.choice_index == index)
            return &entry;
    return nullptr;
}

const MenuEntry* find_menu_entry(std::string_view name)
{
    // Trailing blanks of the query are dropped, as they are for captions below.
    name = trim_right(name);
    for (const auto& entry : kMenu)
        if (same_ignoring_case(name, entry.form_name) || same_ignoring_case(name, trim_right(entry.caption)) ||
            same_ignoring_case(name, entry.choice_name))
            return &entry;
    // Names are tried first, so a lone digit 0 to 6 that names nothing picks that model's entry
    // without PS variant: "2" gives "Vexa401".
    if (name.size() == 1 && name[0] >= '0' && name[0] < '0' + kModelCount)
        for (const auto& entry : kMenu)
            if (entry.code == name[0] - '0' && !entry.ps_variant)
                return &entry;
    return nullptr;
}

}  // namespace lumtar
