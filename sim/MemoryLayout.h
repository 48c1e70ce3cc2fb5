#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sim/SimOptions.h"

namespace lumtar::sim {

// The pieces of a module's configuration memory, in the order in which they travel.
enum class Piece {
    Inputs,
    Phones,
    TamperMains,
    Reserved,
    Modem,
    Gateway,
    NotifyRepeat,
    PhoneMasks,
    Options,
    SmsCentre,
    Outputs,
    Outputs58,
    FailureSms,
    FailureEndSms,
    ExpanderInputs,
    Common,
    PsuMessages,
    Options2,
    OneWire,
    Timers,
    Mms,
};

struct PieceSpan {
    Piece piece;
    std::size_t offset;
    std::size_t size;
};

// The configuration memory of the simulated model (and, for model 1, its firmware).
std::vector<PieceSpan> memory_layout(const SimOptions& options);
std::size_t memory_size(const SimOptions& options);
std::optional<PieceSpan> find_piece(const SimOptions& options, Piece piece);

// Models 0 and 1 move their memory in bursts without a password; the others as one stream.
bool block_form(int model);

}  // namespace lumtar::sim
