#pragma once

#include <array>
#include <string>

namespace lumtar {

class Catalogue;

inline constexpr int kEventTypeCount = 105;

// The texts of event codes 0..104 in the catalogue's active language, taken afresh at each
// call so that a log decoded after a language change speaks the new language.
using EventTypeTable = std::array<std::string, kEventTypeCount>;
EventTypeTable build_event_types(const Catalogue& catalogue);

// The event text of a code: the table's entry, or "????" and the code above 104.
std::string event_text(const EventTypeTable& types, int code);

}  // namespace lumtar
