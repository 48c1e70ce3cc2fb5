/*
 * Computes CRC-16/XMODEM bit by bit, eight shift-and-XOR steps per byte, starting from zero.
 */
#include "config/Crc16.h"

namespace lumtar {

std::uint16_t crc16_xmodem(std::span<const std::uint8_t> data)
{
    std::uint16_t crc = 0;
    for (std::uint8_t byte : data) {
        crc = static_cast<std::uint16_t>(crc ^ byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

}  // namespace lumtar
