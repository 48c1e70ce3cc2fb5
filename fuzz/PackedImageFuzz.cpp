// A packed image as a module might send it: too short a one changes nothing, and one that is
// taken builds back into the bytes it came as.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/BlockId.h"
#include "config/ConfigImage.h"
#include "config/PackedImage.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// The first byte chooses the model (codes 0..6 and one unknown), the next four the module's
// identification; the rest is what the module sent.
constexpr std::size_t kHead = 5;
constexpr int kModelChoices = 8;

// Every block byte set, so that a split that wrote anything before refusing is seen.
ConfigImage filled_image()
{
    ConfigImage image;
    for (std::size_t id = 0; id < kBlockCount; ++id)
        std::ranges::fill(image.block(static_cast<BlockId>(id)), 0x5A);
    return image;
}

ConfigImage image_for(const std::uint8_t* head)
{
    static const ConfigImage filled = filled_image();
    ConfigImage image = filled;
    image.set_model_code(head[0] % kModelChoices);
    image.set_identification({head[1], head[2], head[3], head[4]});
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHead)
        return 0;
    const ConfigImage before = image_for(data);
    const std::span<const std::uint8_t> received(data + kHead, size - kHead);
    const std::size_t length = packed_length(before.model_code(), before.identification());
    require(length <= PackedImage::kStagingSize);

    ConfigImage image = before;
    if (!split_packed_image(received, image)) {
        require(image == before);
        require(length == 0 || received.size() < length);
        return 0;
    }
    require(length > 0 && received.size() >= length);
    const PackedImage built = build_packed_image(image);
    require(built.size() == length);
    // Model 0 sends the last expander byte as 0 whatever it holds.
    const std::size_t compared = before.model_code() == 0 ? length - 1 : length;
    require(std::ranges::equal(built.data().first(compared), received.first(compared)));
    return 0;
}
