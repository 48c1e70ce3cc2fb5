// The update server's list from any bytes: no more rows than lines, and every cell is one
// whole field in valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/Text.h"
#include "firmware/FirmwareList.h"
#include "fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumtar;
    using fuzz::require;
    const std::span<const std::uint8_t> bytes(data, size);
    const FirmwareList list = parse_firmware_list(bytes);
    const auto lines = static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1;
    require(list.rows.size() <= lines);
    // A code-page byte is at most three bytes in UTF-8.
    for (const FirmwareList::Row& row : list.rows)
        for (const std::string& cell : row)
            require(cell.size() <= 3 * size && is_valid_utf8(cell) && cell.find_first_of("#\n") == std::string::npos);
    return 0;
}
