#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "config/BlockId.h"
#include "config/Field.h"

namespace lumtar {

// Size and fields of one block: `record_count` records of `record_size` bytes from offset 0,
// each with `record_fields`, and `fields` at block offsets (after the records, or for blocks
// without records). Bytes no field names are carried unchanged.
struct BlockLayout {
    BlockId id;
    std::string_view name;
    std::size_t size;
    std::size_t record_size = 0;
    std::size_t record_count = 0;
    std::span<const std::string_view> record_names;  // empty: records are numbered from 1
    std::span<const Field> record_fields;
    std::span<const Field> fields;
};

const BlockLayout& block_layout(BlockId id);
// Every block, in BlockId order.
std::span<const BlockLayout> block_layouts();
// Where each block starts in the image's byte store, and the store's size.
std::size_t block_offset(BlockId id);
std::size_t image_store_size();

}  // namespace lumtar
