#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumtar {

// The block form of the configuration transfer (models 0 and 1): the packed image travels as
// separate bursts, in the order of the packed image, with plain pauses between them on the way
// to the module. The gauge moves after some of the bursts; the two directions use their own
// values.
struct Burst {
    std::uint16_t size;
    std::uint16_t pause_ms;   // after the burst, when writing
    std::int8_t write_gauge;  // -1: the gauge stays
    std::int8_t read_gauge;
};

// Model 1 pauses once more after its last burst; a read ends at 100 %.
inline constexpr std::uint32_t kBlockFormFinalPauseMs = 100;
inline constexpr int kBlockFormReadDone = 100;

// The bursts for a model code and the module identification (the power-supply messages of
// model 1 need firmware above 1.6). Their sizes add up to packed_length(); empty for a model
// that uses the stream form.
std::vector<Burst> block_form_bursts(int model_code, const std::array<std::uint8_t, 4>& identification);

}  // namespace lumtar
