/*
 * Implements the packet dialect over a BootChannel. A frame is a size byte (body length plus 2),
 * an 8-bit sum of the body, then the body itself. confirmed_command sends a command, then a status
 * request, and reads back a one-byte status that must equal kSuccess. download sends the DOWNLOAD
 * command with the start address and the length, then the image in DATA packets of at most 64
 * bytes, each confirmed the same way.
 */
#include "firmware/PacketLink.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

namespace lumtar {

namespace {

std::uint8_t checksum(std::span<const std::uint8_t> body)
{
    // The sum of the bytes modulo 256; for example, the body {0x80, 0x90} sums to 0x110, giving
    // 0x10.
    return static_cast<std::uint8_t>(std::accumulate(body.begin(), body.end(), 0u) & 0xFF);
}

void put_big_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // Shifts of 24, 16, 8 and 0, so 0x800 goes out as 00 00 08 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// 0 for progress before the first packet, then the share of bytes sent, rounded down.
int percent_sent(std::size_t sent, std::size_t total)
{
    // For example, 640 bytes sent out of 1000 gives 64.
    return total == 0 ? 0 : static_cast<int>(sent * 100 / total);
}

}  // namespace

std::vector<std::uint8_t> frame_packet(std::span<const std::uint8_t> body)
{
    // The size byte counts itself and the checksum, so a 1-byte body is framed as 03, sum, body.
    // send_packet limits bodies to 253 bytes so that the size fits in a byte.
    std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(body.size() + 2), checksum(body)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::vector<std::uint8_t> download_command(std::uint32_t start_address, std::uint32_t length)
{
    // Nine bytes: '!', four address bytes, then four length bytes.
    std::vector<std::uint8_t> body{PacketLink::kDownload};
    put_big_endian(body, start_address);
    put_big_endian(body, length);
    return body;
}

std::optional<std::uint8_t> PacketLink::read_skipping_zeros()
{
    for (;;) {
        const std::optional<std::uint8_t> byte = channel_.read_byte();
        // A read that gives nothing ends the loop, so the result is empty.
        if (!byte || *byte != 0)
            return byte;
    }
}

int PacketLink::send_packet(std::span<const std::uint8_t> body, bool wait_for_ack)
{
    // Empty and oversized bodies are refused before anything is written.
    if (body.empty() || body.size() > kLargestBody || channel_.write(frame_packet(body)) != 0)
        return -1;
    if (!wait_for_ack)
        return 0;
    // Any reply other than ACK fails, NAK included, and so does no reply.
    return read_skipping_zeros() == kAck ? 0 : -1;
}

int PacketLink::receive_packet(std::span<std::uint8_t> buffer, std::size_t& length)
{
    length = 0;
    const std::optional<std::uint8_t> size = read_skipping_zeros();
    if (!size)
        return -1;
    const std::optional<std::uint8_t> sum = channel_.read_byte();
    // A size of 1 would announce a body shorter than nothing: no sender makes it.
    if (!sum || *size < 2)
        return -1;
    std::array<std::uint8_t, kLargestBody> body{};
    // A size of 2 means an empty body: the read is skipped, and the sum of nothing is 0.
    const std::size_t body_length = *size - 2u;
    const std::span<std::uint8_t> received(body.data(), body_length);
    if (body_length > 0 && channel_.read(received) != 0)
        return -1;
    // The NAK or ACK goes out before the buffer size is checked, so a body too long for the buffer
    // is still acknowledged but still fails.
    if (checksum(received) != *sum) {
        channel_.write_byte(kNak);
        return -1;
    }
    if (channel_.write_byte(kAck) != 0 || body_length > buffer.size())
        return -1;
    std::copy(received.begin(), received.end(), buffer.begin());
    length = body_length;
    return 0;
}

int PacketLink::confirmed_command(std::span<const std::uint8_t> body)
{
    if (send_packet(body, true) != 0)
        return -1;
    // Every command is followed by a status request, and the reply packet must hold exactly one
    // byte.
    const std::uint8_t status_request = kStatusRequest;
    if (send_packet(std::span<const std::uint8_t>(&status_request, 1), true) != 0) {
        report_.log_fixed("Failed to Get Status");
        return -1;
    }
    std::uint8_t status = 0;
    std::size_t length = 0;
    if (receive_packet(std::span<std::uint8_t>(&status, 1), length) != 0 || length != 1) {
        report_.log_fixed("Nieudane odebranie pakietu");
        return -1;
    }
    if (status == kSuccess)
        return 0;
    report_.log_fixed("Failed to get download command Return Code:" + std::to_string(status));
    return -1;
}

int PacketLink::download(std::span<const std::uint8_t> image, std::uint32_t start_address)
{
    // The length sent is the whole image size, cast to 32 bits.
    const std::vector<std::uint8_t> command = download_command(start_address, static_cast<std::uint32_t>(image.size()));
    if (confirmed_command(command) != 0) {
        report_.log_fixed("Nieudane wyslanie polecenia DOWNLOAD");
        return -1;
    }
    std::size_t sent = 0;
    std::vector<std::uint8_t> packet;
    // Because this is a do-while, an empty image still sends one DATA packet holding only '$'.
    do {
        report_.progress(percent_sent(sent, image.size()));
        // For example, a 150-byte image goes out as 64, 64 and 22 bytes, with progress reported as
        // 0, 42 and 85.
        const std::size_t chunk = std::min(kDataCapacity, image.size() - sent);
        packet.assign(1, kData);
        packet.insert(packet.end(), image.begin() + static_cast<std::ptrdiff_t>(sent),
                      image.begin() + static_cast<std::ptrdiff_t>(sent + chunk));
        if (confirmed_command(packet) != 0) {
            report_.log_fixed("Nieudane wyslanie pakietu danych");
            return -1;
        }
        sent += chunk;
    } while (sent < image.size());
    return 0;
}

}  // namespace lumtar
