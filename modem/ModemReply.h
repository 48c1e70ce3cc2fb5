#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumtar {

// What a modem said about a call.
enum class CallResult { None, Connect, Busy, NoCarrier, Error };

// Everything the modem sent since the dial, kept to a bounded tail so that a long stream of
// noise cannot grow it; the result words are looked for in all of it, whatever bytes it holds.
class ModemReply {
public:
    static constexpr std::size_t kCapacity = 256;

    void append(const std::uint8_t* bytes, std::size_t count);
    void clear() { bytes_.clear(); }
    bool contains(std::string_view word) const;
    // The first result word found, in the order the modem's own precedence gives them.
    CallResult result() const;
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace lumtar
