/*
 * Maps page-dialect type bytes to page counts and page sizes through a first-match table, and
 * computes the page CRC the bootloader answers with.
 */
#include "firmware/PageGeometry.h"

#include <vector>

#include "config/Crc16.h"

namespace lumtar {

namespace {

struct GeometryRow {
    std::uint8_t first_type;
    std::uint8_t last_type;
    PageGeometry geometry;
};

// Earlier rows win: type 10 is cut out of the 6..19 range.
constexpr GeometryRow kGeometries[] = {
    {0, 2, {120, 128}},
    {4, 5, {248, 128}},
    {10, 10, {112, 64}},
    {6, 19, {248, 256}},
    {100, 100, {240, 256}},
};

}  // namespace

std::optional<PageGeometry> page_geometry(std::uint8_t type)
{
    // Types 3, 20 through 99, and 101 up match no row and give nothing.
    for (const GeometryRow& row : kGeometries)
        if (type >= row.first_type && type <= row.last_type)
            return row.geometry;
    return std::nullopt;
}

std::uint16_t page_crc(std::span<const std::uint8_t> page)
{
    std::vector<std::uint8_t> rotated(page.begin(), page.end());
    for (std::uint8_t& byte : rotated)
        byte = static_cast<std::uint8_t>(byte << 1 | byte >> 7);
    return crc16_xmodem(rotated);
}

}  // namespace lumtar
