// The modem's replies in any pieces: the scanner keeps a bounded tail, and what it finds does
// not depend on how the bytes were cut into reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/Require.h"
#include "modem/ModemReply.h"

namespace {

using namespace lumtar;
using fuzz::require;

constexpr std::string_view kWords[] = {"CONNECT", "ERROR", "NO CARRIER", "BUSY", "OK"};

}  // namespace

// The first byte gives the read size (0: the whole stream at once); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] == 0 ? size : data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    ModemReply in_pieces;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::size_t count = std::min(piece, stream.size() - at);
        in_pieces.append(stream.data() + at, count);
        require(in_pieces.size() <= ModemReply::kCapacity);
    }
    ModemReply at_once;
    at_once.append(stream.data(), stream.size());
    require(in_pieces.size() == std::min(stream.size(), ModemReply::kCapacity));
    require(in_pieces.result() == at_once.result());
    // The tail is what counts: a word in the last bytes is found, one only before them is not.
    const auto tail = stream.last(in_pieces.size());
    const std::string_view tail_text(reinterpret_cast<const char*>(tail.data()), tail.size());
    for (std::string_view word : kWords)
        require(in_pieces.contains(word) == (tail_text.find(word) != std::string_view::npos));
    return 0;
}
