#include "config/Crc32.h"

#include <array>

namespace lumtar {

namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320;

// The eight one-bit steps of each byte value done ahead: a file's checksum then costs one
// look-up per byte instead of eight steps.
constexpr std::array<std::uint32_t, 256> byte_steps()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < table.size(); ++value) {
        std::uint32_t crc = value;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? crc >> 1 ^ kReflectedPolynomial : crc >> 1;
        table[value] = crc;
    }
    return table;
}

constexpr auto kByteSteps = byte_steps();

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> data)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t byte : data)
        crc = kByteSteps[(crc ^ byte) & 0xFF] ^ crc >> 8;
    return ~crc;
}

}  // namespace lumtar
