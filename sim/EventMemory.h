#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/ModuleReplies.h"
#include "sim/SimOptions.h"

namespace lumtar::sim {

class SimModule;

// How the event memory misbehaves.
struct EventFaults {
    bool no_acknowledgement = false;             // "v" and "c" go unanswered
    std::optional<std::uint16_t> claimed_count;  // sent as the count, whatever the memory holds
    std::size_t incomplete_records = 0;          // of the last N records one half comes, the rest never
    bool silent_erase = false;                   // "c" is accepted, then nothing follows
};

// Models 0 and 1 keep short records of 5 packed bytes, the others long ones of 10.
bool short_event_records(int model);
std::size_t event_record_size(int model);

// count records whose event codes run through every code (0-105 in long records, 1-63 in
// short ones) while the detail values run through every case of the detail rules; the bits and
// bytes the program must ignore are not zero.
Bytes generated_events(int model, std::size_t count);

// The module's event memory, served through the module's command table:
//   "v" -> "E", "V", then (long records) the count, least significant byte first, and the
//          records; (short records) the records and one with event code 0;
//   "c" -> "K" (or, with erase_answers_o, "C" and "O") and one more byte, then (long records)
//          progress 0..999 as 16-bit values, least significant byte first, then "E".
class EventMemory {
public:
    static constexpr std::uint64_t kProgressPauseMs = 40;
    static constexpr std::uint64_t kShortErasePauseMs = 300;

    EventMemory(const SimOptions& options, Bytes records, EventFaults faults = {});

    // Adds the commands to the module. The memory must outlive the module's use of them.
    void attach(SimModule& module);

    const Bytes& records() const { return records_; }
    std::size_t count() const { return records_.size() / record_size_; }
    // The erase answers "C", "O" instead of "K".
    bool erase_answers_o = false;

private:
    void send_log(SimModule& module, std::uint64_t now_ms) const;
    void erase(SimModule& module, std::uint64_t now_ms);

    int model_;
    std::size_t record_size_;
    Bytes records_;
    EventFaults faults_;
};

}  // namespace lumtar::sim
