#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumtar {

enum class FieldKind : std::uint8_t {
    Unsigned,  // little-endian unsigned integer of 1, 2 or 4 bytes
    Signed,    // one signed byte
    Text,      // code-page text, ends at the first zero byte or at the field's end
    Bytes,     // raw bytes (packed messages, semi-octets, fields carried unchanged)
};

// One named field of a block or of a record, or a row of `count` equal fields `stride` bytes
// apart. Offsets are relative to the record (or to the block when it has no records).
struct Field {
    std::string_view name;
    std::uint16_t offset = 0;
    std::uint16_t width = 1;
    FieldKind kind = FieldKind::Unsigned;
    std::uint8_t count = 1;
    std::uint16_t stride = 0;  // 0: the fields follow each other

    constexpr std::size_t step() const { return stride == 0 ? width : stride; }
    constexpr std::size_t at(std::size_t index) const { return offset + index * step(); }
    constexpr std::size_t end() const { return at(count - 1u) + width; }
};

constexpr Field u8(std::string_view name, std::uint16_t offset)
{
    return {name, offset, 1, FieldKind::Unsigned};
}
constexpr Field u16(std::string_view name, std::uint16_t offset)
{
    return {name, offset, 2, FieldKind::Unsigned};
}
constexpr Field u32(std::string_view name, std::uint16_t offset)
{
    return {name, offset, 4, FieldKind::Unsigned};
}
constexpr Field text(std::string_view name, std::uint16_t offset, std::uint16_t width)
{
    return {name, offset, width, FieldKind::Text};
}
constexpr Field bytes(std::string_view name, std::uint16_t offset, std::uint16_t width)
{
    return {name, offset, width, FieldKind::Bytes};
}
constexpr Field repeated(Field field, std::uint8_t count, std::uint16_t stride = 0)
{
    field.count = count;
    field.stride = stride;
    return field;
}

}  // namespace lumtar
