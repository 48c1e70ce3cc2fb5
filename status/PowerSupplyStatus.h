#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumtar {

class Primitives;

// The power-supply unit's message (after "H"): present flag, state, failure and remote-control
// flags, one byte each.
struct PowerSupplyStatus {
    // What the unit's connection label shows after this message.
    enum class Link { Active, Unchanged, Missing };

    std::array<std::uint8_t, 4> bytes{};
    Link link = Link::Unchanged;

    bool present() const { return bytes[0] != 0; }
    std::uint8_t state() const { return bytes[1]; }
    std::uint8_t failures() const { return bytes[2]; }
    std::uint8_t remote() const { return bytes[3]; }

    bool battery_off() const { return state() & 0x04; }
    bool battery_test_off() const { return state() & 0x08; }
    bool output1_on() const { return state() & 0x10; }
    bool output2_on() const { return state() & 0x20; }
    // Mains-failure report delay: "1s", "5 min", "1h" or "6h".
    std::string_view ac_time() const;
    // Failure bits 0..6: no mains, mains high, low 1, low 2, output high, battery low,
    // battery failure.
    bool failure(int bit) const { return bit >= 0 && bit < 7 && (failures() >> bit) & 1; }
    bool pilot_a() const { return remote() & 0x80; }
    bool pilot_b() const { return remote() & 0x40; }
    bool battery_alarm() const { return remote() & 0x20; }
    int user_pilot() const { return remote() & 0x07; }
};

// Counts polls on which the unit did not report itself: it is shown missing only from the
// fourth miss in a row on, and active again as soon as it reports.
class PowerSupplyMonitor {
public:
    static constexpr int kMissesShown = 4;
    PowerSupplyStatus::Link update(bool present);

private:
    int missed_ = 0;
};

PowerSupplyStatus read_power_supply_status(Primitives& io);

}  // namespace lumtar
