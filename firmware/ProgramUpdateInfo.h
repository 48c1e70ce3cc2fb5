#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Message.h"
#include "platform/HttpClient.h"

namespace lumtar {

// What the update server says about the newest program ("/download/Lumtar.inf"). The file is
// UTF-8 text of `key=value` lines, for example
//
//     version=3.72
//     date=2026-11-30
//     url=https://www.example.com/lumtar/
//
// Blanks around keys and values, CR LF line ends, a byte order mark, empty lines, comment lines
// starting with '#' or ';' and unknown keys are all allowed; keys are case-blind. A file is
// refused as a whole when it is larger than kLargestProgramInfo, names no usable version, names
// a key twice or holds control characters in a value. An address that is not http:// or
// https:// is dropped: the version alone is still worth telling.
struct ProgramUpdateInfo {
    std::string version;  // dotted numbers, e.g. "3.72"
    std::string date;     // as the file writes it; may be empty
    std::string url;      // the download page; may be empty
};

inline constexpr std::size_t kLargestProgramInfo = 4096;

std::optional<ProgramUpdateInfo> parse_program_info(std::span<const std::uint8_t> bytes);

// Versions are compared as dotted numbers, part by part, a missing part counting as 0: our
// versions are "major.minor" with a two-digit minor (3.71, 3.80), so 3.100 is newer than 3.71
// and the file must write 3.80 rather than 3.8. Nothing when either is not such a number.
std::optional<std::strong_ordering> compare_versions(std::string_view left, std::string_view right);

// The outcome of an update check as the user is told it, for the window and the command line.
struct ProgramUpdateCheck {
    enum class Verdict { Newer, UpToDate, Failed };
    Verdict verdict = Verdict::Failed;
    Message text;
};

ProgramUpdateCheck judge_program_update(const HttpResult& answer, std::string_view our_version);

}  // namespace lumtar
