/*
 * Turns the 14 descriptor bytes of a remote module into connection-log lines and session fields.
 * Byte 0 and bytes 2 and 3 give the version text, bytes 4 to 10 flag units, byte 11 gives the GSM
 * level, byte 12 GPRS and byte 13 the temperature.
 */
#include "modem/RemoteDescriptor.h"

#include <string>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr int kNoTemperature = -100;

struct UnitLine {
    std::size_t byte;
    int key;
};

// The units of bytes 4..10 that get a line of their own when present.
constexpr std::array<UnitLine, 7> kUnitLines = {{
    {4, ids::kBuiltInBackupPs},
    {5, ids::kDunarPresent},
    {6, ids::kPixorPresent},
    {7, ids::kKeypad1Present},
    {8, ids::kKeypad2Present},
    {9, ids::kMelkoPresent},
    {10, ids::kHarloPresent},
}};

// Reads the byte as signed, so 0xFF prints as "-1".
std::string signed_text(std::uint8_t byte)
{
    return std::to_string(static_cast<int>(static_cast<std::int8_t>(byte)));
}

std::string version_text(const RemoteDescriptor& d)
{
    // Byte 1 is not used; the version is byte 0, a dot and then bytes 2 and 3, so '4', any, '1',
    // '2' gives "4.12".
    return std::string{static_cast<char>(d[0]), '.', static_cast<char>(d[2]), static_cast<char>(d[3])};
}

}  // namespace

std::vector<Message> describe_remote(const RemoteDescriptor& d)
{
    std::vector<Message> lines;
    lines.push_back(Message::key(ids::kSoftwareVersion).then_text(version_text(d)));
    for (const UnitLine& unit : kUnitLines)
        if (d[unit.byte] != 0)
            lines.push_back(Message::key(unit.key));
    lines.push_back(Message::key(ids::kGsmLevel).then_text(signed_text(d[11])));
    lines.push_back(Message::key(d[12] != 0 ? ids::kGprsEnabled : ids::kGprsNotAvailable));
    const int temperature = static_cast<std::int8_t>(d[13]);
    // The temperature line appears only when byte 9 is non-zero and byte 13, read as signed, is
    // not kNoTemperature.
    if (d[9] != 0 && temperature != kNoTemperature)
        lines.push_back(Message::key(ids::kTemperature).then_text(signed_text(d[13])).then(ids::kDegreesC));
    return lines;
}

void apply_remote_descriptor(const RemoteDescriptor& d, SessionInfo& info)
{
    info.identity.version = version_text(d);
    info.identity.bytes = {d[0], '.', d[2], d[3]};
    info.ps_variant = d[4] != 0;
    // A non-zero byte 5 gives the session a power supply whose descriptor bytes are all zero.
    if (d[5] != 0) {
        PowerSupplyDescriptor unit;
        unit.bytes.fill(0);
        info.power_supply = unit;
    }
    // Byte 6 onward gives each extension its presence flag, one byte per extension.
    for (std::size_t i = 0; i < info.extensions.size(); ++i)
        info.extensions[i].bytes[4] = d[6 + i] != 0 ? 1 : 0;
}

}  // namespace lumtar
