#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumtar {

// The server's list of firmware files, as the list grid shows it: rows[i] is grid row i + 1,
// columns hardware, version, file name, date and information.
struct FirmwareList {
    static constexpr std::size_t kColumns = 5;
    static constexpr std::size_t kNameColumn = 2;
    using Row = std::array<std::string, kColumns>;
    std::vector<Row> rows;
};

// Each '#' ends a field of the current row and a line feed starts the next row; text after
// the last '#' of a line is ignored, and so are fields past the fifth.
FirmwareList parse_firmware_list(std::span<const std::uint8_t> bytes);

}  // namespace lumtar
