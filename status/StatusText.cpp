/*
 * Turns status readings into the strings and message keys the live view shows. Every numeric text
 * goes through one_decimal, which rounds a fraction half up to tenths and keeps at most three
 * significant digits. The other functions only pick its numerator and denominator, or choose a
 * message key by a range or by a table lookup.
 */
#include "status/StatusText.h"

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr int kMains[][2] = {{1, ids::kActive}, {0, ids::kMissing}, {3, ids::kNoPowerSupply}};
constexpr std::uint16_t kOpenLineOhms = 64000;
constexpr std::uint16_t kShortLineOhms = 100;

std::uint64_t divide_half_up(std::uint64_t num, std::uint64_t den)
{
    // Adding half the divisor before the integer division rounds halves up: 7/2 gives (7 + 1) / 2
    // = 4.
    return (num + den / 2) / den;
}

}  // namespace

std::string one_decimal(std::uint64_t num, std::uint64_t den)
{
    if (den == 0)
        return "0.0";
    // Tenths of num/den, rounded: supply byte 212 gives 5300/424, so 53212 / 424 = 125, which is
    // shown as "12.5".
    std::uint64_t tenths = divide_half_up(num * 10, den);
    // From 100 on, three significant digits leave no decimal to show.
    if (num >= 100 * den) {
        std::uint64_t scale = 1;
        // scale grows by tens until num / (den * scale) is below 1000. For 123456/1 it stops at
        // 1000, and tenths becomes 123 * 1000 * 10, which is "123000.0".
        while (num >= 1000 * den * scale)
            scale *= 10;
        tenths = divide_half_up(num, den * scale) * scale * 10;
    }
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

double supply_voltage(std::uint8_t byte)
{
    return byte * 25.0 / 424.0;
}

std::string supply_voltage_text(std::uint8_t byte)
{
    // The voltage is kept as the integer fraction byte * 25 / 424, so one_decimal rounds it the
    // same way as every other value.
    return one_decimal(byte * 25u, 424) + "  [V]";
}

std::optional<Message> mains_text(std::uint8_t state)
{
    for (const auto& [value, ids] : kMains)
        if (value == state)
            return Message::key(ids);
    return std::nullopt;
}

Message keypad_loop_text(std::uint16_t ohms)
{
    // Both limits include their bound: 64000 is an open line and 100 is a short line. Values in
    // between are shown in kOhm, so 4700 gives "4.7".
    if (ohms >= kOpenLineOhms)
        return Message::key(ids::kOpenLine);
    if (ohms <= kShortLineOhms)
        return Message::key(ids::kShortLine);
    return Message::text(one_decimal(ohms, 1000));
}

std::string keypad_voltage_text(std::uint16_t centivolts)
{
    return one_decimal(centivolts, 100);
}

}  // namespace lumtar
