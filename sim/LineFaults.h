#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace lumtar::sim {

// Faults of one operation's reply, the same for a module and a bootloader. The faulty reply
// starts where the engine says (a module: the first command named in `commands`, or its
// session opening; a bootloader: the first packet or page after the type byte) and lasts until
// the program speaks again after it. Byte counts start with the faulty reply.
struct LineFaults {
    std::optional<std::uint32_t> deaf_after;        // hears this many bytes, then nothing at all
    std::optional<std::uint32_t> silent_after;      // sends this many bytes, then nothing for good
    std::optional<std::uint32_t> disconnect_after;  // sends this many bytes, then the line drops
    std::optional<std::uint32_t> truncate_after;    // the faulty reply stops here; later ones are whole
    std::optional<std::uint32_t> garbage_seed;      // the faulty reply comes as random bytes from this seed
    std::uint32_t late_ms = 0;                      // the faulty reply starts this much later
    // Command characters whose reply is the faulty one, or "opening"; empty: the first command
    // that is not part of the idle round, the session opening or the goodbye.
    std::string commands;

    bool any_reply_fault() const
    {
        return silent_after || disconnect_after || truncate_after || garbage_seed || late_ms != 0;
    }
};

// Decides the fate of every byte an engine sends or hears under LineFaults.
class FaultyLine {
public:
    enum class Fate { Send, Drop, Disconnect };
    struct Outgoing {
        Fate fate = Fate::Send;
        std::uint8_t byte = 0;
        std::uint64_t delay_ms = 0;  // for the first byte of the faulty reply under the late fault
    };

    explicit FaultyLine(LineFaults faults);

    const LineFaults& faults() const { return faults_; }
    // Whether a module's command starts the faulty reply (by default, or as named).
    bool names(std::uint8_t command) const;
    bool names_opening() const { return faults_.commands == "opening"; }

    // The faulty reply starts now; only the first call counts.
    void start();
    // A module hears its next command: the faulty reply is over.
    void next_command();
    // A bootloader hears a byte: a faulty reply that has begun is over.
    void program_spoke();
    // False once the deaf fault has heard its bytes.
    bool hears();
    Outgoing pass(std::uint8_t byte);

private:
    enum class Stretch { Before, During, After };

    LineFaults faults_;
    Stretch stretch_ = Stretch::Before;
    std::uint32_t heard_ = 0;
    std::uint32_t sent_ = 0;          // since the faulty reply started, whatever became of them
    std::uint32_t sent_in_reply_ = 0;
    std::mt19937 noise_;
};

}  // namespace lumtar::sim
