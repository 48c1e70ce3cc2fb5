#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/BlockId.h"

namespace lumtar {

class ConfigImage;
struct ModelInfo;

// The packed module image: the model-dependent concatenation of blocks that travels to and
// from the module, in a 3000-byte staging area.
//
// For the block form (models 0 and 1) the image is exactly the concatenation of the bursts:
// four 50-byte input records, four 28-byte phone records, options (64), SMS centre (16), basic
// outputs (24), failure SMS (20), failure-end SMS (20), four 8-byte expander input records,
// then for model 1 the nine common bytes and, with firmware above 1.6, seven 12-byte
// power-supply records and their option byte. The transfer may cut the image along these
// lengths instead of asking for the blocks again.
class PackedImage {
public:
    static constexpr std::size_t kStagingSize = 3000;

    std::span<const std::uint8_t> data() const { return std::span(bytes_).first(length_); }
    std::size_t size() const { return length_; }
    // CRC-16/XMODEM of data(), the value the module must send back after a write.
    std::uint16_t checksum() const;

private:
    friend PackedImage build_packed_image(const ConfigImage& image);
    std::array<std::uint8_t, kStagingSize> bytes_{};
    std::size_t length_ = 0;
};

// A piece of a block in the packed image.
struct PackedSegment {
    BlockId block;
    std::uint16_t offset;
    std::uint16_t length;
};

// The segments of the packed image, in order, for a model code and the module identification
// (which only matters for model 1). Empty for an unknown code.
std::vector<PackedSegment> packed_layout(int model_code, const std::array<std::uint8_t, 4>& identification);
std::size_t packed_length(int model_code, const std::array<std::uint8_t, 4>& identification);

// Builds the image of the image's model. Model 0 sends the response time of input 8 (the last
// expander byte) as 0 whatever the block holds. The blocks are taken as they stand: rebuild
// the packed messages from their plain texts first (repack_messages) when texts were edited.
PackedImage build_packed_image(const ConfigImage& image);

// Splits a received image into the blocks of the image's model, in the build order. A received
// image shorter than the model's length changes nothing and returns false; bytes beyond the
// length are ignored.
bool split_packed_image(std::span<const std::uint8_t> received, ConfigImage& image);

}  // namespace lumtar
