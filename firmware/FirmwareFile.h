#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumtar {

// A firmware file ("flsh"): signature, image, description, version, type byte and the image's
// CRC, packed; the image length is the file length less the fixed fields.
struct FirmwareFile {
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kDescriptionSize = 40;
    static constexpr std::size_t kVersionSize = 10;
    static constexpr std::size_t kOverhead = kHeaderSize + kDescriptionSize + kVersionSize + 1 + 2;  // 61
    static constexpr std::size_t kImageCapacity = 512000;
    // Type bytes from here up speak the packet dialect, below it the page dialect.
    static constexpr std::uint8_t kFirstPacketType = 110;

    std::array<std::uint8_t, kHeaderSize> header{};
    std::vector<std::uint8_t> image;
    // The last byte of each text is zeroed when read, so at most 39 and 9 characters show.
    std::array<std::uint8_t, kDescriptionSize> description{};
    std::array<std::uint8_t, kVersionSize> version{};
    std::uint8_t type = 0;
    std::uint16_t stored_crc = 0;

    bool packet_dialect() const { return type >= kFirstPacketType; }
    // Up to the first zero byte, in UTF-8.
    std::string description_text() const;
    std::string version_text() const;
};

// Why bytes are not a firmware file.
enum class FirmwareFault {
    TooShort,      // fewer bytes than the fixed fields
    TooLong,       // an image beyond the buffer
    BadSignature,  // byte 2 and byte 7 of the header both differ from "kvxflash"
    BadChecksum,   // the image's CRC differs from the stored one
};

struct ParsedFirmware {
    std::optional<FirmwareFile> file;
    FirmwareFault fault = FirmwareFault::TooShort;
};

// The signature test: lax on purpose, files in the field rely on it.
bool firmware_signature_matches(std::span<const std::uint8_t> header);
ParsedFirmware parse_firmware(std::span<const std::uint8_t> bytes);
// The file layout again; a parsed file comes back byte for byte but for the two zeroed bytes.
std::vector<std::uint8_t> serialize_firmware(const FirmwareFile& file);

}  // namespace lumtar
