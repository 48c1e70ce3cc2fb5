/*
 * Reads the power-supply unit's four status bytes as one block, and counts how many polls in a row
 * the unit failed to report itself.
 */
#include "status/PowerSupplyStatus.h"

#include "link/Primitives.h"

namespace lumtar {

namespace {

constexpr std::string_view kAcTimes[] = {"1s", "5 min", "1h", "6h"};

}  // namespace

std::string_view PowerSupplyStatus::ac_time() const
{
    // The two low state bits pick one of four delays; for example, state 0x06 gives index 2, "1h".
    return kAcTimes[state() & 0x03];
}

PowerSupplyStatus::Link PowerSupplyMonitor::update(bool present)
{
    if (present) {
        missed_ = 0;
        return PowerSupplyStatus::Link::Active;
    }
    if (missed_ < kMissesShown)
        ++missed_;
    // missed_ stops at 4. Misses 1 to 3 return Unchanged, and the fourth and every later miss
    // return Missing.
    return missed_ == kMissesShown ? PowerSupplyStatus::Link::Missing : PowerSupplyStatus::Link::Unchanged;
}

PowerSupplyStatus read_power_supply_status(Primitives& io)
{
    PowerSupplyStatus status;
    io.port().read_block(status.bytes.data(), status.bytes.size());
    return status;
}

}  // namespace lumtar
