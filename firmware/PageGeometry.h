#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lumtar {

// How the page dialect cuts an image: whole pages, sent in order from 0.
struct PageGeometry {
    int pages;
    int page_size;
    int bytes() const { return pages * page_size; }
};

// The geometry of a page-dialect type byte; nothing for the type bytes that have none.
std::optional<PageGeometry> page_geometry(std::uint8_t type);

// The bootloader's page CRC: CRC-16/XMODEM over the bytes each rotated left by one bit.
std::uint16_t page_crc(std::span<const std::uint8_t> page);

}  // namespace lumtar
