#include "link/Session.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "base/Text.h"

namespace lumtar {

namespace {

constexpr std::string_view kReply = "AT+PCPROG\r\nOK\r\n";
constexpr std::size_t kLineCapacity = 11;
constexpr std::size_t kPhoneFirmwareSize = 20;
// A module that ends its announcement with CR LF leaves at most that behind the line read.
constexpr int kLineEndRounds = 2;

void wait(Primitives& io, std::uint32_t ms, bool plain_sleep)
{
    if (plain_sleep)
        io.clock().sleep_ms(ms);
    else
        io.pumped_wait(ms);
}

std::uint8_t read_flag(TCommPort& port)
{
    return port.read_byte().value_or(0);
}

PowerSupplyDescriptor read_power_supply(TCommPort& port)
{
    PowerSupplyDescriptor descriptor;
    // A descriptor that did not arrive in full describes no unit rather than a garbled one.
    if (port.read_block(descriptor.bytes.data(), descriptor.bytes.size()) < descriptor.bytes.size()) {
        descriptor.bytes.fill(0);
        descriptor.bytes[0] = ' ';
    }
    return descriptor;
}

void read_extensions(TCommPort& port, SessionInfo& info)
{
    for (ExtensionDescriptor& extension : info.extensions)
        if (port.read_block(extension.bytes.data(), extension.bytes.size()) < extension.bytes.size())
            extension.bytes.fill(0);
    info.extension_trailer = read_flag(port);
}

// Nothing when the module does not acknowledge "#".
std::optional<std::string> read_phone_firmware(Primitives& io)
{
    io.send('#');
    if (!io.await_byte('#', 500))
        return std::nullopt;
    std::array<std::uint8_t, kPhoneFirmwareSize + 1> buffer{};
    const std::size_t count = io.port().read_block(buffer.data(), kPhoneFirmwareSize);
    return printable_ascii(std::span<const std::uint8_t>(buffer.data(), count));
}

bool is_line_end(std::uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

// One block read, as the module sends the identity in one go; line ends still queued from the
// announcement go first (no identity byte is a CR or an LF), topped up from the port.
std::size_t read_identity(TCommPort& port, RawIdentity& identity)
{
    identity.fill(0);
    std::size_t count = port.read_block(identity.data(), identity.size());
    for (int round = 0; round < kLineEndRounds && count > 0 && is_line_end(identity[0]); ++round) {
        const auto end = identity.begin() + static_cast<std::ptrdiff_t>(count);
        const auto first = std::find_if_not(identity.begin(), end, is_line_end);
        count = static_cast<std::size_t>(std::copy(first, end, identity.begin()) - identity.begin());
        count += port.read_block(identity.data() + count, identity.size() - count);
    }
    return count;
}

}  // namespace

Handshake try_handshake(Primitives& io, RawIdentity& identity, bool plain_sleeps)
{
    TCommPort& port = io.port();
    std::array<char, kLineCapacity> line{};
    port.read_line(line.data(), line.size());
    if (std::strstr(line.data(), "AT+PCPROG") == nullptr)
        return Handshake::NoAnnouncement;

    wait(io, 10, plain_sleeps);
    port.write_text(kReply);
    port.flush();
    wait(io, 2000, plain_sleeps);

    const std::size_t count = read_identity(port, identity);
    // Still announcing, or nothing at all after our reply: the module did not hear us.
    if (count < identity.size() || (identity[0] == 'A' && identity[1] == 'T' && identity[2] == '+'))
        return Handshake::NotHeard;
    return Handshake::Accepted;
}

ModuleIdentity decode_identity(const RawIdentity& raw)
{
    ModuleIdentity identity;
    identity.bytes = raw;
    const std::optional<int> code = model_from_identification(raw[1]);
    identity.model_recognised = code.has_value();
    identity.model_code = code.value_or(0);
    if (identity.model_code != 0)
        identity.bytes[1] = '.';
    identity.version.assign(identity.bytes.begin(), identity.bytes.end());
    return identity;
}

SessionInfo open_session(Primitives& io, const RawIdentity& raw, LinkObserver& observer)
{
    TCommPort& port = io.port();
    SessionInfo info;
    info.expander = read_flag(port) != 0;
    info.identity = decode_identity(raw);
    const ModuleIdentity& identity = info.identity;

    const ModelInfo& model = model_info(identity.model_code);
    if (sends_ps_byte(model, identity.bytes)) {
        info.ps_variant = read_flag(port) != 0;
    } else if (model.ps_byte == PsByteRule::Firmware3) {
        info.firmware_too_old = true;
        observer.message_box(BoxKind::Warning, Message::key(ids::kInformationTitle), Message::key(ids::kOldFirmware));
    }
    if (serves_power_supply(model, identity.bytes))
        info.power_supply = read_power_supply(port);
    if (model.extension_units)
        read_extensions(port, info);

    const std::string version = printable_ascii(identity.bytes);
    observer.status(1, Message::key(ids::kHard).then_text(std::string(model.name))
                           .then(ids::kSoft).then_text(version));
    observer.status(0, Message::key(identity.model_recognised ? ids::kEstablished : ids::kConnectionTrouble));
    observer.session_opened(info);
    io.pumped_wait(100);

    if (model.phone_queries) {
        if (const auto firmware = read_phone_firmware(io)) {
            info.phone_firmware = *firmware;
            observer.status(0, Message::key(ids::kPhoneFirmware).then_text(*firmware));
        }
    }
    return info;
}

void say_goodbye(TCommPort& port, Clock& clock)
{
    constexpr std::uint32_t kGoodbyePauseMs = 500;
    for (int i = 0; i < 2; ++i) {
        try {
            port.write_byte('e');
        } catch (const ECommError&) {
            // Nobody left to tell; the pause keeps the timing all the same.
        }
        clock.sleep_ms(kGoodbyePauseMs);
    }
}

void end_session(Primitives& io, LinkObserver& observer)
{
    observer.session_ended();
    io.pumped_wait(100);
}

}  // namespace lumtar
