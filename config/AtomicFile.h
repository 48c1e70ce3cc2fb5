#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace lumtar {

// Replaces a file in one step: the bytes go to a temporary file in the same folder, are
// flushed to the disk and then renamed over the target. A failure removes the temporary file,
// leaves the old file whole and returns a description of the fault; nothing means success.
// An existing file keeps its permissions.
std::optional<std::string> write_file_atomically(const std::filesystem::path& path,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace lumtar
