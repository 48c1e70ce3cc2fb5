#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "link/LinkObserver.h"
#include "link/Primitives.h"
#include "base/SessionInfo.h"

namespace lumtar {

using RawIdentity = std::array<std::uint8_t, 4>;

enum class Handshake {
    NoAnnouncement,  // no line, or no "AT+PCPROG" in it: keep waiting
    NotHeard,        // still announcing, or silent after our reply: it did not hear us (cable)
    Accepted,        // identity read
};

// Reads one line and, when it announces a module, answers and reads the 4-byte identity.
// The port scan passes plain_sleeps = true (it sleeps instead of pumping waits).
Handshake try_handshake(Primitives& io, RawIdentity& identity, bool plain_sleeps = false);

// Model code and version text from the identity bytes.
ModuleIdentity decode_identity(const RawIdentity& raw);

// Reads the session descriptors after an accepted identity, in the module's order, and tells
// the observer what the user sees (status texts, the old-firmware warning, session_opened).
SessionInfo open_session(Primitives& io, const RawIdentity& raw, LinkObserver& observer);

// The goodbye that ends a module's session from our side: "e", a pause, "e", a pause. A port
// that fails meanwhile is no error: the link goes down all the same.
void say_goodbye(TCommPort& port, Clock& clock);

// Session end: the observer learns that the link is down; a short pause follows.
void end_session(Primitives& io, LinkObserver& observer);

}  // namespace lumtar
