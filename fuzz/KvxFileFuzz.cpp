// Configuration files from anywhere: a refused file leaves the image as it was, and an accepted
// one, written again, reads back the same image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/BlockId.h"
#include "config/ConfigImage.h"
#include "config/KvxFile.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// Every byte differs from a fresh image, so that a reader that wrote anything before refusing
// is seen.
ConfigImage marked_image()
{
    ConfigImage image;
    for (std::size_t id = 0; id < kBlockCount; ++id) {
        auto block = image.block(static_cast<BlockId>(id));
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(0xA5 ^ i);
    }
    image.set_model_code(2);
    image.set_object_description("before");
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ConfigImage marked = marked_image();
    static const ConfigImage fresh;
    const std::span<const std::uint8_t> file(data, size);
    ConfigImage image = marked;
    if (!kvx::decode(file, image).ok) {
        require(image == marked);
        return 0;
    }
    // A file leaves the sections it does not hold as they were, derived blocks included, so the
    // round trip starts from a consistent image: a fresh one, as the programs start.
    image = fresh;
    require(kvx::decode(file, image).ok);
    const auto written = kvx::encode(image);
    require(written.size() == kvx::kCurrentSize);
    ConfigImage again = fresh;
    const kvx::Result reread = kvx::decode(written, again);
    require(reread.ok && reread.version == kvx::kCurrentVersion);
    require(again == image);
    return 0;
}
