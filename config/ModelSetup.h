#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace lumtar {

class ConfigImage;
struct MenuEntry;

// Model choice and its effect on the image. The window applies the layout (ModelLayout) and
// refreshes the editors after these; here only the image changes.

// Reset to defaults, run by every model initialiser: zeroes the basic blocks and texts and
// sets the defaults (SMS waiting time 15 s, daily SMS limit 40, send retries 3, call duration
// 20 s, test minute 1, PIN required, inputs 1-4 response time 500 ms, MMS counter limit 10 and
// quality 50, any outgoing number, gains 3 and 99); clears the PIN-confirmed flag and the
// object description.
void reset_to_defaults(ConfigImage& image);

// Extended defaults of models 2-6: zeroes the extended inputs, their texts, the phones and both
// extended output blocks; response time 500 ms and lock time 0 on all twelve extended inputs;
// "On1".."On4" and "Off1".."Off4" as the texts of outputs 1-4; tamper call off, tamper line
// number on, mains-loss delay 0.
void apply_extended_defaults(ConfigImage& image);

// The model initialiser: sets the model code, resets to defaults (with the extended defaults
// for codes 2-6), clears the first identification character and, for the models that do so,
// the accessory flags.
void initialise_model(ConfigImage& image, int code);

// The flags that make the first detection of a model (codes 2-6) run its initialiser. Set at
// start; cleared when the model is chosen from the menu or the choice box, or initialised on
// detection. Safe to use from the worker and the window at once.
class DetectionFlags {
public:
    DetectionFlags();
    bool pending(int code) const;
    // Clears the flag and tells whether it was set.
    bool take(int code);
    void clear(int code);

private:
    std::array<std::atomic<bool>, 7> flags_;
};

// File > New entry: PS variant byte, the input count when the entry sets it, the model
// initialiser; clears the model's initialise-on-detection flag.
void choose_menu_entry(ConfigImage& image, const MenuEntry& entry, DetectionFlags* flags = nullptr);
// The "Moduły" choice box: as the menu entry of the same name, but the input count stays.
void choose_model_entry(ConfigImage& image, const MenuEntry& entry, DetectionFlags* flags = nullptr);

// What detection does to the image when a module of `code` announced itself: the model code,
// the PS variant byte, and for the models that do so the accessory flags cleared and the input
// count set to 8. The configuration blocks stay.
void apply_detected_model(ConfigImage& image, int code, bool ps_variant);

// Keypad display state: optionally clears both keypad records, writes the two present flags
// into them and, for model 5, sets the extended input count to 8, 10 (display 1 only) or 12.
void refresh_keypad_state(ConfigImage& image, bool clear_records);

}  // namespace lumtar
