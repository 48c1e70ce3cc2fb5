#pragma once

#include <array>
#include <cstdint>

namespace lumtar {

class Primitives;

// One keypad display's part of the keypad message.
struct KeypadRecord {
    static constexpr std::size_t kSize = 9;

    bool answered = false;
    std::uint16_t loop1_ohms = 0;
    std::uint16_t loop2_ohms = 0;
    std::uint16_t supply_centivolts = 0;
    bool tamper_open = false;
    std::int8_t temperature = 0;  // degrees Celsius
};

// The keypad message (after "?"): which displays answer, then a 9-byte record for each.
struct KeypadStatus {
    static constexpr std::size_t kLength = 2 + 2 * KeypadRecord::kSize;

    std::array<KeypadRecord, 2> displays{};
};

// bytes: the whole 20-byte message.
KeypadStatus decode_keypad_status(const std::array<std::uint8_t, KeypadStatus::kLength>& bytes);
KeypadStatus read_keypad_status(Primitives& io);

}  // namespace lumtar
