/*
 * Builds the byte payloads a simulated module sends: the opening identity and descriptors once a
 * session opens, and the payloads that follow each status acknowledgement. Every function reads
 * only the SimOptions and, for status payloads, the poll count, so the same arguments always give
 * the same bytes. Raising poll cycles values such as the lit input, the supply voltage and the
 * signal level. The model number and the version characters decide which optional blocks appear,
 * so payload lengths depend on them.
 */
#include "sim/ModuleReplies.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace lumtar::sim {

namespace {

constexpr std::size_t kPhoneFirmwareSize = 20;
constexpr std::string_view kOperator = "Plus GSM";
constexpr std::uint8_t kMainsPresent = 1;

// Extension descriptors: software version, hardware version, presence.
constexpr std::array<std::array<std::uint8_t, 4>, 3> kExtensionVersions = {{
    {'1', '2', '1', '0'},  // external module
    {'2', '0', '1', '1'},  // keypad display 1
    {'2', '0', '1', '1'},  // keypad display 2
}};

// Models 2, 3, 4 and 6 always add the byte. Model 5 adds it only when the first version character
// is above '2', so a version starting with '3' adds it and one starting with '2' does not.
bool sends_ps_byte(const SimOptions& options)
{
    const int model = options.model;
    return model == 2 || model == 3 || model == 4 || model == 6 || (model == 5 && options.version[0] > '2');
}

// Model 0 never sends the block. Models above 1 always send it. Model 1 sends it only when the
// first version character exceeds '1' or the third exceeds '6'.
bool sends_power_supply(const SimOptions& options)
{
    const int model = options.model;
    return model != 0 && (options.version[0] > '1' || options.version[2] > '6' || model > 1);
}

void append(Bytes& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

// Supply voltage around 13.8 V (25/424 V per step), wandering a little.
std::uint8_t supply_voltage(std::uint32_t poll)
{
    // poll % 5 is 0..4, so the byte cycles through 232..236; poll 7 gives 234.
    return static_cast<std::uint8_t>(232 + poll % 5);
}

// Input states 0..3 for a multi-state model; one input walks through its states.
void append_input_states(Bytes& out, std::size_t inputs, std::uint32_t poll)
{
    // Only input poll % inputs is non-zero, with state 1 + poll % 3. With 8 inputs and poll 10,
    // input 2 gets state 2.
    for (std::size_t i = 0; i < inputs; ++i)
        out.push_back(i == poll % inputs ? static_cast<std::uint8_t>(1 + poll % 3) : 0);
}

void append_le16(Bytes& out, std::uint16_t value)
{
    // Low byte first: 4700 (0x125C) goes out as 0x5C, 0x12.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

Bytes opening_bytes(const SimOptions& options)
{
    // An explicit character in the options wins over the model's default.
    const std::uint8_t character = options.model_character.value_or(model_character(options.model));
    Bytes out{static_cast<std::uint8_t>(options.version[0]), character,
              static_cast<std::uint8_t>(options.version[2]), static_cast<std::uint8_t>(options.version[3])};
    out.push_back(options.expander ? 1 : 0);
    if (sends_ps_byte(options))
        out.push_back(options.ps_variant ? 1 : 0);
    if (sends_power_supply(options)) {
        if (options.power_supply_unit) {
            // The descriptor is copied whole, so its length sets the block's length.
            out.insert(out.end(), options.power_supply_descriptor.begin(), options.power_supply_descriptor.end());
        } else {
            // Without a unit the block is a space and ten zero bytes, 11 bytes in all.
            out.push_back(' ');
            out.insert(out.end(), 10, 0);
        }
    }
    // Model 5 adds three 5-byte groups (four version bytes, then a presence byte) and the trailer
    // byte: 16 bytes.
    if (options.model == 5) {
        for (std::size_t unit = 0; unit < kExtensionVersions.size(); ++unit) {
            out.insert(out.end(), kExtensionVersions[unit].begin(), kExtensionVersions[unit].end());
            out.push_back(options.extensions[unit] ? 1 : 0);
        }
        out.push_back(options.extension_trailer);
    }
    return out;
}

Bytes status_message(const SimOptions& options, std::uint32_t poll)
{
    Bytes out;
    switch (options.model) {
    // Model 0 returns a single bit byte with no voltage byte. Poll 9 gives 1 << 1 = 2.
    case 0:
        out.push_back(static_cast<std::uint8_t>(1u << (poll % 8)));
        return out;
    case 1:
        out.push_back(static_cast<std::uint8_t>(1u << (poll % 8)));
        break;
    case 3:
        append_input_states(out, 8, poll);
        // On every fourth poll (poll % 4 == 3) the two bytes after the mains flag become 1 and
        // '5'; otherwise both are 0.
        append(out, {kMainsPresent, static_cast<std::uint8_t>(poll % 4 == 3 ? 1 : 0),
                     static_cast<std::uint8_t>(poll % 4 == 3 ? '5' : 0)});
        break;
    case 5:
        append_input_states(out, 12, poll);
        out.push_back(kMainsPresent);
        break;
    default:
        append_input_states(out, 8, poll);
        out.push_back(kMainsPresent);
        break;
    }
    out.push_back(supply_voltage(poll));
    return out;
}

Bytes gsm_status(const SimOptions& options, std::uint32_t poll)
{
    // The second byte, the signal level, cycles through 18..24.
    Bytes out{1, static_cast<std::uint8_t>(18 + poll % 7)};
    if (options.model == 5)
        append(out, {22, 1});  // 22 degrees, GPRS active
    out.insert(out.end(), kOperator.begin(), kOperator.end());
    out.push_back('\r');
    return out;
}

Bytes power_supply_status(const SimOptions& options, std::uint32_t poll)
{
    // From the configured poll onwards, four zero bytes report the unit as absent.
    if (options.power_supply_absent_after && poll >= *options.power_supply_absent_after)
        return Bytes{0, 0, 0, 0};
    // Present; mains back-up time 5 min, both outputs on; no failures; remote control idle.
    return Bytes{1, static_cast<std::uint8_t>(0x31 | (poll % 2 == 0 ? 0x00 : 0x20)), 0, 0};
}

Bytes camera_status(const SimOptions& options, std::uint32_t poll)
{
    // Without the first extension the reply is 0xFF, 0xFF; with it, 0x0F and a single bit cycling
    // through 1, 2, 4, 8.
    if (!options.extensions[0])
        return Bytes{0xFF, 0xFF};
    return Bytes{0x0F, static_cast<std::uint8_t>(1u << (poll % 4))};
}

Bytes keypad_status(const SimOptions& options, std::uint32_t poll)
{
    // Two presence bytes, then 9 bytes per display whether or not it is present, so the payload is
    // always 20 bytes.
    Bytes out{static_cast<std::uint8_t>(options.extensions[1] ? 1 : 0),
              static_cast<std::uint8_t>(options.extensions[2] ? 1 : 0)};
    for (std::size_t display = 1; display <= 2; ++display) {
        if (!options.extensions[display]) {
            out.insert(out.end(), 9, 0);
            continue;
        }
        // The loop 1 resistance cycles through 4700, 4800 and 4900.
        append_le16(out, static_cast<std::uint16_t>(4700 + 100 * (poll % 3)));  // loop 1, ohms
        append_le16(out, 65535);                                                 // loop 2 open
        append_le16(out, 1380);                                                  // 13.80 V
        append(out, {0, 21, 0});                                                 // closed, 21 degrees
    }
    return out;
}

Bytes phone_firmware(const SimOptions& options)
{
    // The firmware text is cut to 20 bytes or padded with zeros to 20.
    Bytes out(kPhoneFirmwareSize, 0);
    const std::size_t count = std::min(options.phone_firmware.size(), kPhoneFirmwareSize);
    std::copy_n(options.phone_firmware.begin(), count, out.begin());
    return out;
}

}  // namespace lumtar::sim
