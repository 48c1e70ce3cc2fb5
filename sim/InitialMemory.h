#pragma once

#include "sim/ModuleReplies.h"
#include "sim/SimOptions.h"

namespace lumtar::sim {

// The configuration memory of a module that a technician has set up: two phones, an SMS
// centre, input, failure and mains messages, SIM PIN 1234, password 482C and the like, laid
// out for the simulated model. Messages use letters, digits and blanks only, whose GSM
// septets are their ASCII codes.
Bytes initial_memory(const SimOptions& options);

// The settings of keypad display 1 or 2 (616 bytes).
Bytes initial_keypad(int display);

// GSM 7-bit packing of ASCII text, eight characters into seven bytes.
Bytes pack_septets(std::string_view text);

}  // namespace lumtar::sim
