#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "base/Message.h"
#include "firmware/FirmwareFile.h"

namespace lumtar {

// Where a firmware file came from: the lines it earns in the firmware log differ.
enum class FirmwareSource { Disk, Server };

// A firmware file checked for use, with the log lines it earned: the file when accepted.
struct FirmwareLoad {
    std::optional<FirmwareFile> file;
    std::vector<Message> log;
};

// The acceptance test of bytes from the given source, with every log line.
FirmwareLoad check_firmware(std::span<const std::uint8_t> bytes, FirmwareSource source);
// Reads a file from disk and checks it; a file too long is refused before it is read.
FirmwareLoad load_firmware_file(const std::filesystem::path& path);
// The reason bytes were refused, as the log line of that source.
Message firmware_fault_text(FirmwareFault fault, FirmwareSource source);

}  // namespace lumtar
