#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/BlockLayout.h"
#include "config/ConfigImage.h"
#include "config/ModelSetup.h"

namespace lumtar::testing {

// A model-5 image whose given blocks hold `marker` in every byte, so that a byte a gather
// should leave alone shows when it is touched.
inline ConfigImage marked_model5_image(std::initializer_list<BlockId> blocks, std::uint8_t marker = 0x5A)
{
    ConfigImage image;
    initialise_model(image, 5);
    for (BlockId id : blocks)
        std::ranges::fill(image.block(id), marker);
    return image;
}

// The bytes where two images differ, as "block+offset" for a readable failure.
inline std::vector<std::string> differences(const ConfigImage& before, const ConfigImage& after)
{
    std::vector<std::string> found;
    for (const auto& layout : block_layouts()) {
        const auto a = before.block(layout.id);
        const auto b = after.block(layout.id);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                found.push_back(std::string(layout.name) + "+" + std::to_string(i));
    }
    return found;
}

}  // namespace lumtar::testing
