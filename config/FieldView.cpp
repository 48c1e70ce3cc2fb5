/*
 * Gives bounds-checked access to the fields of one byte span. bytes() finds element `index` of a
 * Field, and every reader and writer goes through it, so a field past the span throws before any
 * byte is touched. Numbers are little-endian, and texts end at the first zero or at the field end.
 */
#include "config/FieldView.h"

#include <algorithm>
#include <stdexcept>

namespace lumtar {

template <typename Byte>
std::span<Byte> BasicFieldView<Byte>::bytes(const Field& field, std::size_t index) const
{
    // Fails for any index at or past count, and for an element whose end passes the span, so a
    // field with count 0 can never be reached.
    if (index >= field.count || field.at(index) + field.width > bytes_.size())
        throw std::out_of_range("field " + std::string(field.name) + " outside its block");
    return bytes_.subspan(field.at(index), field.width);
}

template <typename Byte>
std::uint32_t BasicFieldView<Byte>::get(const Field& field, std::size_t index) const
{
    const auto data = bytes(field, index);
    std::uint32_t value = 0;
    // Reads little-endian, taking the highest byte first into the shift: bytes 34 12 give 0x1234.
    // Only the first four bytes count.
    for (std::size_t i = std::min<std::size_t>(data.size(), 4); i-- > 0;)
        value = value << 8 | data[i];
    return value;
}

template <typename Byte>
int BasicFieldView<Byte>::get_signed(const Field& field, std::size_t index) const
{
    // Only the first byte counts, read as two's complement: 0xFF gives -1.
    return static_cast<std::int8_t>(bytes(field, index)[0]);
}

template <typename Byte>
std::string BasicFieldView<Byte>::text(const Field& field, std::size_t index) const
{
    const auto data = bytes(field, index);
    const auto end = std::find(data.begin(), data.end(), 0);
    return std::string(data.begin(), end);
}

template <typename Byte>
void BasicFieldView<Byte>::set(const Field& field, std::uint32_t value, std::size_t index) const
    requires(!std::is_const_v<Byte>)
{
    for (auto& byte : bytes(field, index)) {
        // Writes the low byte first and drops bits above the field width, so 300 in a one-byte
        // field stores 44; bytes past the fourth get zero.
        byte = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

template <typename Byte>
void BasicFieldView<Byte>::set_text(const Field& field, std::string_view value, std::size_t index) const
    requires(!std::is_const_v<Byte>)
{
    const auto data = bytes(field, index);
    // Zeroing first leaves no tail of a longer old text. A text as long as the field gets no zero
    // after it, which text() allows by stopping at the field end.
    std::fill(data.begin(), data.end(), 0);
    const std::size_t length = std::min(value.size(), data.size());
    std::copy_n(value.begin(), length, data.begin());
}

template <typename Byte>
void BasicFieldView<Byte>::clear(const Field& field, std::size_t index) const
    requires(!std::is_const_v<Byte>)
{
    const auto data = bytes(field, index);
    std::fill(data.begin(), data.end(), 0);
}

template class BasicFieldView<std::uint8_t>;
// The read-only view gets its reading members one by one: some compilers instantiate the
// constrained writing members too when the whole class is named.
template std::span<const std::uint8_t> BasicFieldView<const std::uint8_t>::bytes(const Field&, std::size_t) const;
template std::uint32_t BasicFieldView<const std::uint8_t>::get(const Field&, std::size_t) const;
template int BasicFieldView<const std::uint8_t>::get_signed(const Field&, std::size_t) const;
template std::string BasicFieldView<const std::uint8_t>::text(const Field&, std::size_t) const;

}  // namespace lumtar
