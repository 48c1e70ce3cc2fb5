#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Message.h"
#include "base/SessionInfo.h"

namespace lumtar {

// The 14 bytes a remote Vexa4.0+ sends after its model byte 100: version, units, GSM level,
// GPRS and temperature.
using RemoteDescriptor = std::array<std::uint8_t, 14>;

// The connection log's lines for a descriptor: the units present only.
std::vector<Message> describe_remote(const RemoteDescriptor& descriptor);

// What the session knows of a remote Vexa4.0+ from its descriptor.
void apply_remote_descriptor(const RemoteDescriptor& descriptor, SessionInfo& info);

}  // namespace lumtar
