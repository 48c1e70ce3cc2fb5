/*
 * Turns event codes into display text. A fixed table pairs each code from 0 to 104 with either a
 * catalogue key or a literal. build_event_types resolves every entry against a catalogue into an
 * array of strings, and event_text looks a code up in that array. The strings are taken by value
 * when the table is built, so a table built before a language change keeps the old texts until it
 * is built again.
 */
#include "events/EventTypes.h"

#include "events/TextPiece.h"

namespace lumtar {

namespace {

// Index = event code. Codes 0 and 98-100 have no text; 79 and 101-104 are fixed texts the
// catalogue does not translate. Codes 51 and 52 take their keys crosswise, 61 before 60.
constexpr std::array<TextPiece, kEventTypeCount> kEventTypes = {{
    literal(""), key(9), key(10), key(11), key(12), key(13), key(14), key(15),                // 0-7
    key(16), key(17), key(18), key(20), key(21), key(22), key(23), key(24),                   // 8-15
    key(25), key(26), key(27), key(28), key(29), key(30), key(31), key(32),                   // 16-23
    key(33), key(34), key(35), key(36), key(37), key(38), key(39), key(40),                   // 24-31
    key(41), key(42), key(43), key(44), key(45), key(46), key(47), key(48),                   // 32-39
    key(49), key(50), key(51), key(52), key(53), key(54), key(55), key(56),                   // 40-47
    key(57), key(58), key(59), key(61), key(60), key(62), key(63), key(167),                  // 48-55
    key(171), key(176), key(178), key(184), key(191), key(195), key(199), key(200),           // 56-63
    key(204), key(208), key(209), key(210), key(211), key(212), key(213), key(290),           // 64-71
    key(294), key(296), key(126), key(129), key(130), key(132), key(135), literal("GPRS"),    // 72-79
    key(142), key(143), key(162), key(163), key(172), key(227), key(228), key(235),           // 80-87
    key(328), key(329), key(330), key(331), key(332), key(336), key(337), key(338),           // 88-95
    key(339), key(340), literal(""), literal(""), literal(""),                                // 96-100
    literal("Nieudane połącznie ze stacją monitoringu "),                                     // 101
    literal("Nieudane wyslanie 3 pakietow do stacji"),                                        // 102
    literal("Udane połączenie ze stacja monitoringu"),                                        // 103
    literal("Utrata połączenia ze stacją monitoringu"),                                       // 104
}};

}  // namespace

EventTypeTable build_event_types(const Catalogue& catalogue)
{
    EventTypeTable types;
    // The loop runs over the returned array's size, which matches the static table because both
    // have kEventTypeCount entries, so each code is resolved exactly once.
    for (std::size_t code = 0; code < types.size(); ++code)
        types[code] = kEventTypes[code].text(catalogue);
    return types;
}

std::string event_text(const EventTypeTable& types, int code)
{
    if (code >= 0 && code < kEventTypeCount)
        return types[static_cast<std::size_t>(code)];
    return "????" + std::to_string(code);
}

}  // namespace lumtar
