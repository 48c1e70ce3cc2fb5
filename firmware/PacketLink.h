#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "firmware/BootChannel.h"
#include "firmware/BootReport.h"

namespace lumtar {

// The packet dialect's framing, commands and download over a bootloader channel. Results are
// 0 or -1; nothing is ever resent.
class PacketLink {
public:
    static constexpr std::uint8_t kAck = 0xCC;
    static constexpr std::uint8_t kNak = 0x33;
    static constexpr std::uint8_t kDownload = '!';
    static constexpr std::uint8_t kData = '$';
    static constexpr std::uint8_t kStatusRequest = '#';
    static constexpr std::uint8_t kEnd = '%';
    static constexpr std::uint8_t kSuccess = 0x40;
    static constexpr std::size_t kDataCapacity = 64;
    // The largest body a size byte can announce.
    static constexpr std::size_t kLargestBody = 253;

    PacketLink(BootChannel& channel, const BootReport& report) : channel_(channel), report_(report) {}

    int send_packet(std::span<const std::uint8_t> body, bool wait_for_ack);
    // A whole packet is read whatever its size; a body longer than the buffer, a NAK'd one and
    // a size byte of 1 are failures, and the buffer is never written past its end.
    int receive_packet(std::span<std::uint8_t> buffer, std::size_t& length);
    int confirmed_command(std::span<const std::uint8_t> body);
    int download(std::span<const std::uint8_t> image, std::uint32_t start_address);

private:
    // The first non-zero byte from the channel.
    std::optional<std::uint8_t> read_skipping_zeros();

    BootChannel& channel_;
    const BootReport& report_;
};

// Size, checksum and body as they go on the wire.
std::vector<std::uint8_t> frame_packet(std::span<const std::uint8_t> body);
// The DOWNLOAD command's body: start address and length, most significant byte first.
std::vector<std::uint8_t> download_command(std::uint32_t start_address, std::uint32_t length);

}  // namespace lumtar
