/*
 * Checks firmware bytes for use and builds the firmware log lines for the result.
 * load_firmware_file reads a disk file, refusing it early when it is larger than any valid file,
 * and hands the bytes to check_firmware. check_firmware parses them and returns either the file
 * with its acceptance lines, or no file with a single line naming the fault. The lines depend on
 * the source: disk and server files report different fields, and a bad signature is worded
 * differently.
 */
#include "firmware/FirmwareLoad.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

std::vector<Message> accepted_lines(const FirmwareFile& file, FirmwareSource source)
{
    const std::string length = std::to_string(file.image.size());
    if (source == FirmwareSource::Disk)
        return {Message::key(ids::kProgramFileRead),
                Message::key(ids::kSize).then_text(length).then(ids::kBytes),
                Message::key(ids::kDescription).then_text(file.description_text()),
                Message::key(ids::kVersion).then_text(file.version_text())};
    // Five chars hold four hex digits plus the terminator, and %04X pads with zeros, so a CRC of
    // 0xA1 prints as 00A1.
    char crc[5];
    std::snprintf(crc, sizeof crc, "%04X", static_cast<unsigned>(file.stored_crc));
    return {Message::key(ids::kProgramFileRead), Message::key(ids::kDescription).then_text(file.description_text()),
            Message::key(ids::kVersion).then_text(file.version_text()),
            Message::key(ids::kFileSize).then_text(length), Message::key(ids::kChecksum).then_text(crc)};
}

}  // namespace

Message firmware_fault_text(FirmwareFault fault, FirmwareSource source)
{
    switch (fault) {
    case FirmwareFault::TooShort:
        return Message::key(ids::kFirmwareTooShort);
    case FirmwareFault::TooLong:
        return Message::key(ids::kFirmwareTooLong);
    case FirmwareFault::BadSignature:
        return Message::key(source == FirmwareSource::Disk ? ids::kNotConfigFile : ids::kFileLoadingError);
    case FirmwareFault::BadChecksum:
        break;
    }
    // Reached from the BadChecksum case, and after the switch for any value the switch does not
    // list.
    return Message::key(ids::kChecksumFileDamaged);
}

FirmwareLoad check_firmware(std::span<const std::uint8_t> bytes, FirmwareSource source)
{
    ParsedFirmware parsed = parse_firmware(bytes);
    if (!parsed.file)
        return {std::nullopt, {firmware_fault_text(parsed.fault, source)}};
    std::vector<Message> log = accepted_lines(*parsed.file, source);
    return {std::move(parsed.file), std::move(log)};
}

FirmwareLoad load_firmware_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {std::nullopt, {Message::key(ids::kErrorReadingFile)}};
    const std::streamoff size = in.tellg();
    if (size < 0)
        return {std::nullopt, {Message::key(ids::kErrorReadingFile)}};
    // The cap is kImageCapacity plus kOverhead, 512061 bytes; parse_firmware would refuse a longer
    // file anyway, and this check only avoids reading it.
    if (static_cast<std::uint64_t>(size) > FirmwareFile::kImageCapacity + FirmwareFile::kOverhead)
        return {std::nullopt, {firmware_fault_text(FirmwareFault::TooLong, FirmwareSource::Disk)}};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {std::nullopt, {Message::key(ids::kErrorReadingFile)}};
    return check_firmware(bytes, FirmwareSource::Disk);
}

}  // namespace lumtar
