#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace lumtar {

// Why a file was not written: a catalogue key (ids::kFileSavingError, or ids::kNotRegularFile
// when the path names something other than a regular file) and what went wrong, for the user.
struct WriteFault {
    int message;
    std::string detail;
};

// How the bytes wait before they replace the file. Unnamed: a file without a name in the
// target's folder, given one only when it is complete, so that a save killed at any moment
// leaves nothing behind. Named: the way taken where the file system offers no unnamed files
// (tests choose it to cover that way); a save removes such files that our killed saves left.
enum class TemporaryFile { Unnamed, Named };

// Replaces a file in one step: the bytes are flushed to the disk in the target's folder and
// then renamed over the target. A symbolic link is followed to the file it names (which may
// not exist yet) and stays a link; a target that exists and is not a regular file is refused.
// An existing file keeps its permissions. A failure leaves the old file whole and no
// temporary file; nothing means success.
std::optional<WriteFault> write_file_atomically(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes,
                                                TemporaryFile temporary = TemporaryFile::Unnamed);

}  // namespace lumtar
