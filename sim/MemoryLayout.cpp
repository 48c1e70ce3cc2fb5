/*
 * Computes the byte layout of the configuration memory for the simulated model. memory_layout lays
 * pieces end to end from offset 0, in the order of Piece, with the model and firmware deciding
 * which appear and how large. memory_size and find_piece recompute the layout on every call. Model
 * 0, for example, totals 200 + 112 + 64 + 16 + 24 + 20 + 20 + 32 = 488 bytes.
 */
#include "sim/MemoryLayout.h"

namespace lumtar::sim {

namespace {

bool basic(int model)
{
    return model == 0 || model == 1;
}

bool firmware_above_1_6(const SimOptions& options)
{
    // Reads characters 0 and 2 of a version such as "1.7": a major above '1' or a minor above '6'
    // counts.
    return options.version[0] > '1' || options.version[2] > '6';
}

std::size_t inputs_size(int model)
{
    if (basic(model))
        return 4 * 50;
    return model == 5 ? 12 * 60 : 8 * 60;
}

std::size_t phones_size(int model)
{
    if (basic(model))
        return 4 * 28;
    return model == 4 ? 30 * 28 : 8 * 28;
}

}  // namespace

bool block_form(int model)
{
    return basic(model);
}

std::vector<PieceSpan> memory_layout(const SimOptions& options)
{
    const int model = options.model;
    std::vector<PieceSpan> layout;
    std::size_t offset = 0;
    const auto add = [&](Piece piece, std::size_t size) {
        layout.push_back({piece, offset, size});
        offset += size;
    };
    add(Piece::Inputs, inputs_size(model));
    add(Piece::Phones, phones_size(model));
    if (!basic(model)) {
        add(Piece::TamperMains, 4 * 22 + 4);
        add(Piece::Reserved, 4 * 16);
        add(Piece::Modem, 7);
    }
    if (model == 3)
        add(Piece::Gateway, 410);
    if (model == 4) {
        add(Piece::NotifyRepeat, 2);
        add(Piece::PhoneMasks, 64);
    }
    add(Piece::Options, 64);
    add(Piece::SmsCentre, 16);
    add(Piece::Outputs, basic(model) ? 3 * 8 : 4 * 66);
    if (model == 5)
        add(Piece::Outputs58, 4 * 66);
    add(Piece::FailureSms, 20);
    add(Piece::FailureEndSms, 20);
    if (basic(model))
        add(Piece::ExpanderInputs, 4 * 8);
    // Model 0 ends here, with no Common or later pieces.
    if (model == 0)
        return layout;
    add(Piece::Common, 9);
    // Model 1 gets the power-supply messages only with firmware above 1.6.
    if (!basic(model) || firmware_above_1_6(options))
        add(Piece::PsuMessages, 7 * 12 + 1);
    if (model == 5) {
        add(Piece::Options2, 1);
        add(Piece::OneWire, 79);
        add(Piece::Timers, 28);
        add(Piece::Mms, 330);
    }
    return layout;
}

std::size_t memory_size(const SimOptions& options)
{
    const auto layout = memory_layout(options);
    // End of the last piece, 0 for an empty layout.
    return layout.empty() ? 0 : layout.back().offset + layout.back().size;
}

std::optional<PieceSpan> find_piece(const SimOptions& options, Piece piece)
{
    for (const PieceSpan& span : memory_layout(options))
        if (span.piece == piece)
            return span;
    return std::nullopt;
}

}  // namespace lumtar::sim
