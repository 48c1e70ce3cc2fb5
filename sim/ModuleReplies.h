#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimOptions.h"

namespace lumtar::sim {

using Bytes = std::vector<std::uint8_t>;

// What the module sends after its announcement was answered: the 4 identity bytes and the
// session descriptors that its model and firmware carry.
Bytes opening_bytes(const SimOptions& options);

// Payloads that follow the acknowledgements; poll counts the answered status polls so far,
// so that the values change from one poll to the next.
Bytes status_message(const SimOptions& options, std::uint32_t poll);     // after "T"
Bytes gsm_status(const SimOptions& options, std::uint32_t poll);         // after "P"
Bytes power_supply_status(const SimOptions& options, std::uint32_t poll);  // after "H"
Bytes camera_status(const SimOptions& options, std::uint32_t poll);      // after "%"
Bytes keypad_status(const SimOptions& options, std::uint32_t poll);      // after "?"
Bytes phone_firmware(const SimOptions& options);                         // after "#"

}  // namespace lumtar::sim
