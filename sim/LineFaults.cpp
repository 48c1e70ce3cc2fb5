/*
 * Tracks where the faulty reply stands, before, during or after, and decides each byte's fate. The
 * engine calls start, next_command and program_spoke to move between these stages, hears for
 * incoming bytes and pass for outgoing ones. Silent and disconnect counts keep running after the
 * reply ends, while truncation, garbage and delay apply only during it.
 */
#include "sim/LineFaults.h"

#include <string_view>

namespace lumtar::sim {

namespace {

// The idle round's polls, the opening's phone query and the goodbye: not an operation.
constexpr std::string_view kRoutineCommands = "th%?p#e";

}  // namespace

// With no seed the generator still gets 0, but pass only draws from it when garbage_seed is set.
FaultyLine::FaultyLine(LineFaults faults) : faults_(std::move(faults)), noise_(faults_.garbage_seed.value_or(0))
{
}

// "opening" names no command. With nothing named, any command outside kRoutineCommands starts the
// reply; otherwise only the named characters do.
bool FaultyLine::names(std::uint8_t command) const
{
    if (names_opening())
        return false;
    if (faults_.commands.empty())
        return kRoutineCommands.find(static_cast<char>(command)) == std::string_view::npos;
    return faults_.commands.find(static_cast<char>(command)) != std::string::npos;
}

void FaultyLine::start()
{
    if (stretch_ == Stretch::Before)
        stretch_ = Stretch::During;
}

void FaultyLine::next_command()
{
    if (stretch_ == Stretch::During)
        stretch_ = Stretch::After;
}

void FaultyLine::program_spoke()
{
    // Bytes heard before the reply has sent anything do not end it.
    if (stretch_ == Stretch::During && sent_in_reply_ > 0)
        stretch_ = Stretch::After;
}

bool FaultyLine::hears()
{
    if (!faults_.deaf_after)
        return true;
    if (heard_ >= *faults_.deaf_after)
        return false;
    ++heard_;
    return true;
}

FaultyLine::Outgoing FaultyLine::pass(std::uint8_t byte)
{
    Outgoing out{Fate::Send, byte, 0};
    if (stretch_ == Stretch::Before)
        return out;
    const std::uint32_t sent = sent_++;
    // Disconnect wins over silence when both counts are reached.
    if (faults_.disconnect_after && sent >= *faults_.disconnect_after)
        return {Fate::Disconnect, byte, 0};
    if (faults_.silent_after && sent >= *faults_.silent_after)
        return {Fate::Drop, byte, 0};
    if (stretch_ != Stretch::During)
        return out;
    const std::uint32_t in_reply = sent_in_reply_++;
    if (faults_.truncate_after && in_reply >= *faults_.truncate_after)
        return {Fate::Drop, byte, 0};
    if (faults_.garbage_seed)
        out.byte = static_cast<std::uint8_t>(noise_() & 0xFF);
    // Only the reply's first byte carries the late delay.
    if (in_reply == 0)
        out.delay_ms = faults_.late_ms;
    return out;
}

}  // namespace lumtar::sim
