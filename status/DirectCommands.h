#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace lumtar {

class Komunikacja;
class LinkObserver;
class StatusSink;
class WorkerView;

// The output check boxes by object name, bit 0 first.
inline constexpr std::array<std::string_view, 8> kOutputBoxes = {"Op", "O1", "O2", "awaria",
                                                                 "OUT5", "OUT6", "OUT7", "OUT8"};
// The ring box, sent in bit 4 with the first four output boxes.
inline constexpr std::string_view kRingBox = "ring";
// The module takes at most this many characters of a test SMS.
inline constexpr std::size_t kSmsTextLength = 20;

// The output argument byte from the ticked output boxes (names of kOutputBoxes).
std::uint8_t output_byte(const std::set<std::string, std::less<>>& ticked);
// The ring box's byte: Op, O1, O2, awaria and the ring box itself in bit 4.
std::uint8_t ring_byte(const std::set<std::string, std::less<>>& ticked);

// The six clock bytes: years since 2000 (their distance either way), month, day, hour,
// minute, second, each value's low byte.
std::array<std::uint8_t, 6> clock_bytes(const CalendarTime& time);

// Plugs the direct commands into a worker: outputs (1), clock (10), PIN (12), SMS (13),
// restart codes (24) and the picture fetch (19). The clock command sets the module to what
// now() says when it runs. The sink outlives the worker with it.
void install_direct_commands(Komunikacja& worker, std::shared_ptr<StatusSink> sink,
                             std::function<CalendarTime()> now = local_time_now);

// The commands' requests, as the window's buttons and the command line make them. Each says
// whether something was queued.
// Clock, PIN and SMS are not available over a data call (status panel 0 says so).
bool queue_set_time(WorkerView& worker, LinkObserver& observer);
bool queue_set_pin(WorkerView& worker, LinkObserver& observer);
// text: module code-page bytes, cut to the module's 20 characters.
bool queue_send_sms(WorkerView& worker, LinkObserver& observer, std::string text);
// The outputs switch in both modes; the byte travels with the request.
bool queue_outputs(WorkerView& worker, std::uint8_t byte);
// Picture 1..4.
bool queue_picture(WorkerView& worker, int picture);
// Asks first; on Yes the queue is emptied, so that the request cannot be dropped. No leaves
// the queue as it was.
bool queue_restart_codes(WorkerView& worker, LinkObserver& observer);

}  // namespace lumtar
