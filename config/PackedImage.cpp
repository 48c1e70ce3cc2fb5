/*
 * Lays out which blocks of a ConfigImage, and in what order, make up a model's packed image, and
 * copies data in both directions. packed_layout builds the segment list from the model's
 * capability flags and, for the power-supply messages, the identification. build_packed_image
 * copies the segments into the staging array in that order; split_packed_image copies a received
 * image back through the same list. packed_length sums the same lengths, and checksum is
 * CRC-16/XMODEM over data().
 */
#include "config/PackedImage.h"

#include <algorithm>
#include <stdexcept>

#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/Crc16.h"
#include "base/ModelTable.h"

namespace lumtar {

namespace {

// A whole block starting at offset 0.
PackedSegment whole(BlockId id)
{
    return {id, 0, static_cast<std::uint16_t>(block_layout(id).size)};
}

// The first length bytes of a block.
PackedSegment first(BlockId id, std::size_t length)
{
    return {id, 0, static_cast<std::uint16_t>(length)};
}

// The first count records: four 28-byte phone records give a 112-byte segment.
PackedSegment records(BlockId id, int count)
{
    return first(id, block_layout(id).record_size * static_cast<std::size_t>(count));
}

}  // namespace

std::uint16_t PackedImage::checksum() const
{
    return crc16_xmodem(data());
}

std::vector<PackedSegment> packed_layout(int model_code, const std::array<std::uint8_t, 4>& identification)
{
    const ModelInfo* model = find_model(model_code);
    // An unknown model code yields an empty layout, so build produces an empty image and split
    // returns false.
    if (!model)
        return {};
    std::vector<PackedSegment> layout;
    // Models with basic I/O send the whole inputs block; the others send only their
    // packed_extended_inputs records.
    if (model->basic_io)
        layout.push_back(whole(BlockId::Inputs));
    else
        layout.push_back(records(BlockId::ExtendedInputs, model->packed_extended_inputs));
    // One record per phone of the model.
    layout.push_back(records(BlockId::Phones, model->phones));
    if (model->tamper_and_modem) {
        layout.push_back(whole(BlockId::TamperMains));
        layout.push_back(whole(BlockId::Reserved));
        layout.push_back(whole(BlockId::Modem));
    }
    if (model->gateway)
        layout.push_back(whole(BlockId::Gateway));
    if (model->phone_masks_30) {
        layout.push_back(whole(BlockId::NotifyRepeat));
        layout.push_back(whole(BlockId::PhoneMasks));
    }
    layout.push_back(whole(BlockId::Options));
    layout.push_back(whole(BlockId::SmsCentre));
    layout.push_back(whole(model->basic_io ? BlockId::BasicOutputs : BlockId::ExtendedOutputs));
    if (model->outputs_5_8)
        layout.push_back(whole(BlockId::Outputs58));
    layout.push_back(whole(BlockId::FailureSms));
    layout.push_back(whole(BlockId::FailureEndSms));
    if (model->basic_io)
        layout.push_back(whole(BlockId::ExpanderInputs));
    if (model->common_settings)
        layout.push_back(whole(BlockId::Common));
    // Whether the power-supply messages are included depends on the identification as well as on
    // the model.
    if (serves_power_supply(*model, identification))
        layout.push_back(whole(BlockId::PsuMessages));
    if (model->accessory_blocks) {
        layout.push_back(whole(BlockId::Options2));
        layout.push_back(whole(BlockId::OneWire));
        layout.push_back(whole(BlockId::Timers));
        layout.push_back(whole(BlockId::Mms));
    }
    return layout;
}

std::size_t packed_length(int model_code, const std::array<std::uint8_t, 4>& identification)
{
    std::size_t length = 0;
    for (const auto& segment : packed_layout(model_code, identification))
        length += segment.length;
    return length;
}

PackedImage build_packed_image(const ConfigImage& image)
{
    PackedImage packed;
    for (const auto& segment : packed_layout(image.model_code(), image.identification())) {
        // Checked before copying, so length_ never exceeds the 3000-byte array.
        if (packed.length_ + segment.length > PackedImage::kStagingSize)
            throw std::logic_error("packed image larger than its staging area");
        const auto source = image.block(segment.block).subspan(segment.offset, segment.length);
        std::ranges::copy(source, packed.bytes_.begin() + static_cast<std::ptrdiff_t>(packed.length_));
        packed.length_ += segment.length;
        // Only the packed copy of model 0's last expander byte is zeroed; the image's block keeps
        // its value.
        if (segment.block == BlockId::ExpanderInputs && image.model_code() == 0)
            packed.bytes_[packed.length_ - 1] = 0;
    }
    return packed;
}

bool split_packed_image(std::span<const std::uint8_t> received, ConfigImage& image)
{
    const auto layout = packed_layout(image.model_code(), image.identification());
    std::size_t length = 0;
    for (const auto& segment : layout)
        length += segment.length;
    // The length is checked before the first copy, so a short image leaves every block unchanged.
    if (layout.empty() || received.size() < length)
        return false;
    std::size_t position = 0;
    for (const auto& segment : layout) {
        // Each segment lands at its offset in its block, in the same order build_packed_image read
        // it.
        std::ranges::copy(received.subspan(position, segment.length),
                          image.block(segment.block).begin() + segment.offset);
        position += segment.length;
    }
    return true;
}

}  // namespace lumtar
