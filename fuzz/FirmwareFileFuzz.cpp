// Firmware files from anywhere: a refusal names the right fault, and an accepted file writes
// back into its own bytes (but for the two text ends the reader zeroes) and reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/Crc16.h"
#include "firmware/FirmwareFile.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// A random image almost never matches its checksum; with the first input byte odd, the stored
// checksum is made to fit, so that the readers past the check get their share of the runs.
std::vector<std::uint8_t> file_of(std::span<const std::uint8_t> input)
{
    std::vector<std::uint8_t> file(input.begin() + 1, input.end());
    if ((input[0] & 1) && file.size() >= FirmwareFile::kOverhead) {
        const auto image = std::span(file).subspan(FirmwareFile::kHeaderSize, file.size() - FirmwareFile::kOverhead);
        const std::uint16_t crc = crc16_xmodem(image);
        file[file.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
        file[file.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    }
    return file;
}

void check_refusal(const ParsedFirmware& parsed, std::span<const std::uint8_t> file)
{
    const FirmwareFault expected = file.size() < FirmwareFile::kOverhead ? FirmwareFault::TooShort
                                   : file.size() - FirmwareFile::kOverhead > FirmwareFile::kImageCapacity
                                       ? FirmwareFault::TooLong
                                   : !firmware_signature_matches(file) ? FirmwareFault::BadSignature
                                                                       : FirmwareFault::BadChecksum;
    require(parsed.fault == expected);
}

void check_accepted(const FirmwareFile& parsed, std::span<const std::uint8_t> file)
{
    require(parsed.image.size() == file.size() - FirmwareFile::kOverhead);
    require(crc16_xmodem(parsed.image) == parsed.stored_crc);
    require(parsed.packet_dialect() == (parsed.type >= FirmwareFile::kFirstPacketType));
    const std::vector<std::uint8_t> written = serialize_firmware(parsed);
    require(written.size() == file.size());
    // The last byte of the description and of the version read as zero.
    const std::size_t description_end = FirmwareFile::kHeaderSize + parsed.image.size() + FirmwareFile::kDescriptionSize - 1;
    const std::size_t version_end = description_end + FirmwareFile::kVersionSize;
    for (std::size_t i = 0; i < file.size(); ++i)
        require(written[i] == (i == description_end || i == version_end ? 0 : file[i]));
    const ParsedFirmware again = parse_firmware(written);
    require(again.file && again.file->image == parsed.image && again.file->description == parsed.description &&
            again.file->version == parsed.version && again.file->type == parsed.type && again.file->header == parsed.header);
    // Texts stop at their zeroed last byte at the latest; a code-page byte is at most three in UTF-8.
    require(parsed.description_text().size() <= 3 * (FirmwareFile::kDescriptionSize - 1));
    require(parsed.version_text().size() <= 3 * (FirmwareFile::kVersionSize - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> file = file_of(std::span(data, size));
    const ParsedFirmware parsed = parse_firmware(file);
    if (parsed.file)
        check_accepted(*parsed.file, file);
    else
        check_refusal(parsed, file);
    return 0;
}
