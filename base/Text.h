#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lumtar {

// Text helpers shared by every layer: UTF-8 in and out, and module bytes made safe to show.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points beyond Unicode and surrogates are written as U+FFFD.
std::string utf8_encode(std::u32string_view text);
void append_utf8(std::string& out, char32_t code);
// Malformed sequences decode to U+FFFD, one per bad byte.
std::u32string utf8_decode(std::string_view utf8);
// Well-formed UTF-8 only: no overlong forms, surrogates or code points above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// Bytes from a module are untrusted: printable ASCII is kept, anything else shows as '?'.
char printable_ascii(std::uint8_t byte);
// The bytes up to the first zero byte, each through printable_ascii.
std::string printable_ascii(std::span<const std::uint8_t> bytes);

// A catalogue text with its number conversions filled in order: "%d", and "% d", which puts a
// blank before a number that is not negative. "%%" gives "%"; anything else stays as written,
// as does a conversion left without a number. Catalogue files can be edited, so their texts are
// never handed to printf.
std::string format_numbers(std::string_view pattern, std::initializer_list<long long> numbers);

}  // namespace lumtar
