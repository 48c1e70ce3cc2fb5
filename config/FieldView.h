#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/Field.h"

namespace lumtar {

// Reads and writes the fields of one block or record. Every access is checked against the
// view's size: a field outside it is a programming error and throws std::out_of_range.
template <typename Byte>
class BasicFieldView {
public:
    static constexpr bool kWritable = !std::is_const_v<Byte>;

    BasicFieldView() = default;
    explicit BasicFieldView(std::span<Byte> bytes) : bytes_(bytes) {}
    // A writable view can be read through a constant one.
    operator BasicFieldView<const std::uint8_t>() const
        requires(!std::is_const_v<Byte>)
    {
        return BasicFieldView<const std::uint8_t>(bytes_);
    }

    std::span<Byte> bytes() const { return bytes_; }
    // The bytes of element `index` of the field.
    std::span<Byte> bytes(const Field& field, std::size_t index = 0) const;

    std::uint32_t get(const Field& field, std::size_t index = 0) const;
    int get_signed(const Field& field, std::size_t index = 0) const;
    // Code-page bytes up to the first zero or the end of the field.
    std::string text(const Field& field, std::size_t index = 0) const;

    void set(const Field& field, std::uint32_t value, std::size_t index = 0) const
        requires(!std::is_const_v<Byte>);
    // Copies code-page bytes, cut to the field, and zeroes the rest of the field.
    void set_text(const Field& field, std::string_view value, std::size_t index = 0) const
        requires(!std::is_const_v<Byte>);
    void clear(const Field& field, std::size_t index = 0) const
        requires(!std::is_const_v<Byte>);

private:
    std::span<Byte> bytes_;
};

using FieldView = BasicFieldView<std::uint8_t>;
using ConstFieldView = BasicFieldView<const std::uint8_t>;

extern template class BasicFieldView<std::uint8_t>;

}  // namespace lumtar
