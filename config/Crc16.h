#pragma once

#include <cstdint>
#include <span>

namespace lumtar {

// The image checksum: CRC-16 with polynomial 0x1021, initial value 0, most significant bit
// first, no reflection and no final XOR (CRC-16/XMODEM).
std::uint16_t crc16_xmodem(std::span<const std::uint8_t> data);

}  // namespace lumtar
