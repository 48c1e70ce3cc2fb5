#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace lumtar {

// A Windows single-byte code page. Module memory and configuration files hold texts as bytes of
// such a code page; this is the one place where they are turned into Unicode and back.
// The byte table is built once with iconv; bytes the code page leaves undefined decode to U+FFFD.
class CodePage {
public:
    static constexpr char32_t kReplacement = kReplacementCharacter;

    // The code page with the given Windows number (1250, 1252, ...). An unknown number gives
    // a code page that maps bytes 0-255 onto U+0000-U+00FF (ISO 8859-1), with valid() false.
    explicit CodePage(int windows_number);

    // Central European, the code page of module texts unless a language says otherwise.
    static const CodePage& standard();

    int number() const { return number_; }
    bool valid() const { return valid_; }

    char32_t to_unicode(std::uint8_t byte) const { return table_[byte]; }
    // The byte of a character, or nothing when the code page cannot show it.
    std::optional<std::uint8_t> from_unicode(char32_t character) const;

    std::u32string decode(std::string_view bytes) const;
    // Characters the code page cannot show become "?".
    std::string encode(std::u32string_view text) const;

    std::string to_utf8(std::string_view bytes) const;
    // Characters the code page cannot show, and malformed UTF-8, become "?".
    std::string from_utf8(std::string_view utf8) const;

private:
    int number_;
    bool valid_ = false;
    std::array<char32_t, 256> table_{};
    std::vector<std::pair<char32_t, std::uint8_t>> reverse_;  // sorted by character
};


}  // namespace lumtar
