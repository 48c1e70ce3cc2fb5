#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lumtar {

// What a module told us when its session opened: identity and descriptors, raw and decoded.
struct ModuleIdentity {
    std::array<std::uint8_t, 4> bytes{};  // as kept: byte 1 replaced by '.' unless the code is 0
    int model_code = 0;
    std::string version;  // "3.71"
    bool model_recognised = true;
};

struct PowerSupplyDescriptor {
    std::array<std::uint8_t, 11> bytes{};
    bool connected() const { return bytes[0] != ' '; }
    bool channel_modes_valid() const { return bytes[4] != 0; }
};

struct ExtensionDescriptor {
    std::array<std::uint8_t, 5> bytes{};
    bool present() const { return bytes[4] == 1; }
};

struct SessionInfo {
    ModuleIdentity identity;
    bool expander = false;
    bool ps_variant = false;
    bool firmware_too_old = false;                       // model 5 with major version <= '2'
    std::optional<PowerSupplyDescriptor> power_supply;   // read only when the firmware has one
    std::array<ExtensionDescriptor, 3> extensions{};     // model 5: external module, keypad 1, keypad 2
    std::uint8_t extension_trailer = 0;
    std::string phone_firmware;                          // empty when not answered
};

}  // namespace lumtar
