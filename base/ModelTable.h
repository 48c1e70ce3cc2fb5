#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumtar {

// How the configuration travels: each block as its own burst with pauses, or the whole packed
// image as one stream.
enum class TransferForm : std::uint8_t { Blocks, Stream };

// Which modules of a model serve a power-supply unit: their session opening carries the unit's
// descriptor and their configuration the unit's messages.
enum class PsuRule : std::uint8_t { Never, FirmwareAbove16, Always };

// Whether the session opening carries the PS variant byte: never, always, or from firmware 3
// on (older firmware of such a model is too old for this program).
enum class PsByteRule : std::uint8_t { Never, Always, Firmware3 };

// The status message after an answered idle poll: one byte of input bits (with or without the
// supply byte), or one state byte per input with the mains byte, on one model also the phone's
// hook and DTMF, on another twelve inputs.
enum class IdleStatusForm : std::uint8_t { InputBits, InputBitsAndSupply, InputStates, InputStatesAndPhone, TwelveInputStates };

// The event log's records: 5 packed bytes (and at most 90 of them, no count sent), or 10 plain
// bytes after a 16-bit count.
enum class EventRecordForm : std::uint8_t { Short, Long };

// One module model: names and the capability data every part asks instead of testing codes.
struct ModelInfo {
    int code = 0;
    std::string_view name;               // status bar, after "Hard:"
    char identification = 0;             // model character of the module's identity
    int phones = 0;                      // phone records in use
    int inputs = 0;                      // inputs the editors show (without the expander)
    int packed_extended_inputs = 0;      // extended input records sent to the module (0: none)
    int outputs = 0;
    TransferForm transfer = TransferForm::Stream;
    PsuRule power_supply = PsuRule::Always;
    bool basic_io = false;               // inputs 1-4, basic outputs, input expander (models 0, 1)
    bool common_settings = false;        // the nine common settings bytes travel
    bool tamper_and_modem = false;       // tamper and mains messages, reserved fields, modem bytes
    bool gateway = false;                // telephone gateway block
    bool phone_masks_30 = false;         // 30-phone masks and notification repeat
    bool outputs_5_8 = false;
    bool accessory_blocks = false;       // options-2, 1-Wire, timers, MMS; night column, timer events
    bool dtmf_codes = false;             // outputs carry DTMF codes
    bool clears_accessories = false;     // choosing or detecting the model clears the accessory flags
    bool detection_sets_input_count = false;  // detection sets the extended input count to 8
    bool limited = false;                // 4-digit PIN, no EOL, no counting inputs, no event log
    bool reduced_editors = false;        // fixed input types, short polarity and output lists

    // Protocol capabilities: what the session opening, the idle round and the transfers expect.
    PsByteRule ps_byte = PsByteRule::Always;
    bool extension_units = false;        // the session opening describes camera and keypad display units
    bool phone_queries = true;           // answers the phone firmware and GSM status queries
    bool gsm_status_extended = false;    // the GSM status carries temperature and GPRS
    IdleStatusForm idle_status = IdleStatusForm::InputStates;
    bool final_burst_pause = false;      // a block-form write ends with one more pause
    EventRecordForm event_records = EventRecordForm::Long;

    // Catalogue key the accessory menu shows when a power-supply unit is added to a model that
    // never takes one; -1 when the model takes it (model 1 from firmware 1.7 only).
    int power_supply_refusal = -1;
};

inline constexpr int kModelCount = 7;

// Index = model code.
std::span<const ModelInfo> model_table();
// Nothing for a code outside 0-6.
const ModelInfo* find_model(int code);
// The model of a valid code (0-6); other codes give model 0.
const ModelInfo& model_info(int code);

// Whether a module of this model with these identification bytes (major digit, model
// character, minor digits) serves a power-supply unit.
bool serves_power_supply(const ModelInfo& model, const std::array<std::uint8_t, 4>& identification);

// Whether the session opening of such a module carries the PS variant byte. A model that needs
// firmware 3 for it and does not get it has firmware too old for this program.
bool sends_ps_byte(const ModelInfo& model, const std::array<std::uint8_t, 4>& identification);

// The model code of an identification character; nothing when no model uses it.
std::optional<int> model_from_identification(std::uint8_t character);

// An entry of the File > New menu, and of the "Moduły" choice box, which names the same
// (model code, PS variant byte) pairs in its own order.
struct MenuEntry {
    std::string_view form_name;     // Vexa201, ...
    std::string_view caption;       // menu caption, trailing blanks included
    std::string_view choice_name;   // entry of the choice box
    std::string_view shortcut;      // "F2" ..., or empty
    int code;
    bool ps_variant;
    bool sets_input_count;          // the menu entry sets the extended input count to 8
    int choice_index;               // position in the choice box
};

inline constexpr int kMenuEntryCount = 12;

// In menu order.
std::span<const MenuEntry> menu_entries();
// The entry at a position of the choice box (0-11), or nothing.
const MenuEntry* choice_entry(int index);
// By form name, caption (trailing blanks ignored), choice-box name or model code (the entry
// without PS variant); case is ignored. Nothing when no entry matches.
const MenuEntry* find_menu_entry(std::string_view name);

}  // namespace lumtar
