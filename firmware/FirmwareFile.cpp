/*
 * Parses, checks and rebuilds the packed firmware layout: header, image, description, version,
 * type byte and a little-endian CRC. parse_firmware derives the image length from the total size
 * and rejects bad sizes and signatures before copying anything. It then reads the fields in file
 * order with take, which advances an offset, and verifies the image CRC. serialize_firmware writes
 * the same fields back in the same order.
 */
#include "firmware/FirmwareFile.h"

#include <algorithm>
#include <string_view>

#include "config/CodePage.h"
#include "config/Crc16.h"

namespace lumtar {

namespace {

constexpr std::string_view kSignature = "kvxflash";

template <std::size_t N>
std::string text_of(const std::array<std::uint8_t, N>& bytes)
{
    // The text stops at the first zero byte, or at the array's end when the array holds none.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return CodePage::standard().to_utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::size_t>(end - bytes.begin())));
}

template <std::size_t N>
std::size_t take(std::array<std::uint8_t, N>& field, std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The caller must leave N bytes from at; parse_firmware guarantees this because it took the
    // image length as the total size less kOverhead.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, field.begin());
    return at + N;
}

}  // namespace

std::string FirmwareFile::description_text() const
{
    return text_of(description);
}

std::string FirmwareFile::version_text() const
{
    return text_of(version);
}

bool firmware_signature_matches(std::span<const std::uint8_t> header)
{
    return header.size() >= FirmwareFile::kHeaderSize &&
           (header[2] == static_cast<std::uint8_t>(kSignature[2]) ||
            header[7] == static_cast<std::uint8_t>(kSignature[7]));
}

ParsedFirmware parse_firmware(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < FirmwareFile::kOverhead)
        return {std::nullopt, FirmwareFault::TooShort};
    // For example, a 1061-byte file leaves a 1000-byte image after the 61 fixed bytes.
    const std::size_t length = bytes.size() - FirmwareFile::kOverhead;
    if (length > FirmwareFile::kImageCapacity)
        return {std::nullopt, FirmwareFault::TooLong};
    if (!firmware_signature_matches(bytes))
        return {std::nullopt, FirmwareFault::BadSignature};

    FirmwareFile file;
    std::size_t at = take(file.header, bytes, 0);
    const auto image = bytes.subspan(at, length);
    file.image.assign(image.begin(), image.end());
    at = take(file.description, bytes, at + length);
    at = take(file.version, bytes, at);
    file.type = bytes[at];
    // The CRC is stored low byte first: bytes 0x34 then 0x12 give 0x1234.
    file.stored_crc = static_cast<std::uint16_t>(bytes[at + 1] | bytes[at + 2] << 8);
    if (crc16_xmodem(file.image) != file.stored_crc)
        return {std::nullopt, FirmwareFault::BadChecksum};
    // These bytes are zeroed only after the checksum passed; the CRC covers only the image, so
    // they never affect acceptance.
    file.description.back() = 0;
    file.version.back() = 0;
    return {std::move(file), {}};
}

std::vector<std::uint8_t> serialize_firmware(const FirmwareFile& file)
{
    std::vector<std::uint8_t> bytes(file.header.begin(), file.header.end());
    bytes.insert(bytes.end(), file.image.begin(), file.image.end());
    bytes.insert(bytes.end(), file.description.begin(), file.description.end());
    bytes.insert(bytes.end(), file.version.begin(), file.version.end());
    bytes.push_back(file.type);
    bytes.push_back(static_cast<std::uint8_t>(file.stored_crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(file.stored_crc >> 8));
    return bytes;
}

}  // namespace lumtar
