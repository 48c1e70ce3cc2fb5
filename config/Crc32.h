#pragma once

#include <cstdint>
#include <span>

namespace lumtar {

// CRC-32 as zip and PNG compute it: polynomial 0x04C11DB7 reflected (0xEDB88320), initial
// value and final XOR 0xFFFFFFFF. Guards what the program keeps in a file of its own accord.
std::uint32_t crc32(std::span<const std::uint8_t> data);

}  // namespace lumtar
