/*
 * Keeps a bounded tail of the modem's bytes and finds result words in it. append trims the oldest
 * bytes so the buffer never holds more than kCapacity, contains does a plain byte search, and
 * result tries the words in a fixed order.
 */
#include "modem/ModemReply.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumtar {

namespace {

constexpr std::array<std::pair<std::string_view, CallResult>, 4> kResultWords = {{
    {"CONNECT", CallResult::Connect},
    {"ERROR", CallResult::Error},
    {"NO CARRIER", CallResult::NoCarrier},
    {"BUSY", CallResult::Busy},
}};

}  // namespace

void ModemReply::append(const std::uint8_t* bytes, std::size_t count)
{
    // If a single append is kCapacity bytes or more, only its last kCapacity bytes are kept.
    if (count >= kCapacity) {
        bytes += count - kCapacity;
        count = kCapacity;
    }
    // Drops just enough of the oldest bytes: with 200 held and 100 appended, 44 go and 256 remain.
    const std::size_t overflow = bytes_.size() + count > kCapacity ? bytes_.size() + count - kCapacity : 0;
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(overflow));
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

bool ModemReply::contains(std::string_view word) const
{
    // An empty word never matches.
    if (word.empty())
        return false;
    return std::search(bytes_.begin(), bytes_.end(), word.begin(), word.end(),
                       [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); }) != bytes_.end();
}

CallResult ModemReply::result() const
{
    // Words are tried in table order, so a buffer holding both "CONNECT" and "ERROR" reads as
    // Connect.
    for (const auto& [word, result] : kResultWords)
        if (contains(word))
            return result;
    return CallResult::None;
}

}  // namespace lumtar
