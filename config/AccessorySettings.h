#pragma once

#include <array>
#include <string>
#include <vector>

namespace lumtar {

class ConfigImage;

// The power-supply page and the telephone gateway page of model 3. Texts are code-page bytes.

inline constexpr int kPsuMessages = 7;  // failure, failure end, mains loss, mains back, arming, disarming, panic
inline constexpr std::size_t kPsuMessageCharacters = 11;  // the slot keeps 11 for the file
inline constexpr std::size_t kPsuSentCharacters = 10;     // the module gets 10; the edit takes these

struct PowerSupplyValues {
    std::array<std::string, kPsuMessages> texts;
    std::array<bool, 8> phones{};  // send to phones 1-8 (1-4 in the option byte, 5-8 beside the modem bytes)
    bool arming_from_unit = false;  // option bit 4
    bool loud_panic = false;        // option bit 5
    bool operator==(const PowerSupplyValues&) const = default;
};

PowerSupplyValues spread_power_supply(const ConfigImage& image);
// The texts into their plain slots (packing follows the power-supply kind when the gather
// finishes), the option byte's bits 0-5 and the phones 5-8 bits; other bits stay.
void gather_power_supply(ConfigImage& image, const PowerSupplyValues& values);

inline constexpr int kGatewayOutputPhones = 8;
inline constexpr std::size_t kGatewayPrefixCharacters = 9;
inline constexpr std::size_t kGatewayPhoneCharacters = 16;
inline constexpr int kGainMax = 99;
inline constexpr int kGatewayOptionCount = 5;

struct GatewayValues {
    int outgoing_numbers = 1;  // 0 list only, 1 any, 2 only 112, 3 emergency mode
    std::array<bool, kGatewayOptionCount> options{};
    std::string prefix_add;
    std::string prefix_remove;
    std::array<std::string, kGatewayOutputPhones> output_phones;
    int microphone_gain = 3;
    int earpiece_gain = 99;
    bool operator==(const GatewayValues&) const = default;
};

GatewayValues spread_gateway(const ConfigImage& image);
// Bytes A and B and the gateway table stay as they are; option bits above 4 too.
void gather_gateway(ConfigImage& image, const GatewayValues& values);

}  // namespace lumtar
