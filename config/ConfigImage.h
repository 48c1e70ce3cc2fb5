#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/BlockId.h"
#include "config/FieldView.h"

namespace lumtar {

// The program's copy of a module's configuration: every block of BlockLayout, plus the
// program-wide settings of the Program block. Zero-filled at the start, except for the extended
// input count, which starts at 8. A plain value: copy it to work on a candidate and assign it
// back to commit.
class ConfigImage {
public:
    // Inputs of the extended grid unless keypad displays add theirs (model 5: 10 or 12).
    static constexpr int kStandardInputCount = 8;

    ConfigImage();

    std::span<std::uint8_t> block(BlockId id);
    std::span<const std::uint8_t> block(BlockId id) const;
    FieldView view(BlockId id) { return FieldView(block(id)); }
    ConstFieldView view(BlockId id) const { return ConstFieldView(block(id)); }
    // Record `index` (from 0) of a block with records.
    FieldView record(BlockId id, std::size_t index);
    ConstFieldView record(BlockId id, std::size_t index) const;

    void zero(BlockId id);

    // Program-wide settings.
    int model_code() const;
    void set_model_code(int code);
    bool ps_variant() const;
    void set_ps_variant(bool on);
    bool expander() const;
    void set_expander(bool on);
    int extended_input_count() const;
    void set_extended_input_count(int count);
    int power_supply_kind() const;  // 0 none, 1 first kind, 2 second kind
    void set_power_supply_kind(int kind);
    bool mms_present() const;
    void set_mms_present(bool on);
    bool keypad_present(int display) const;  // display 1 or 2
    void set_keypad_present(int display, bool on);
    // Set when the SIM PIN was edited or a configuration was read from the module.
    bool pin_confirmed() const;
    void set_pin_confirmed(bool on);
    // The module's four identification characters (major digit, model character, minor digits).
    std::array<std::uint8_t, 4> identification() const;
    void set_identification(const std::array<std::uint8_t, 4>& bytes);
    // Code-page texts.
    std::string modem_line() const;
    void set_modem_line(std::string_view text);  // kept up to 15 characters
    std::string object_description() const;
    void set_object_description(std::string_view text);  // kept up to 1023 characters

    bool operator==(const ConfigImage&) const = default;

private:
    std::vector<std::uint8_t> store_;
};

}  // namespace lumtar
