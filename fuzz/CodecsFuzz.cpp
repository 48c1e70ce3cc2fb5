// The GSM 7-bit packing and the semi-octet phone numbers over any bytes: the decoders stay
// within their input and their promised lengths, and what is encoded decodes back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/CodePage.h"
#include "config/Gsm7.h"
#include "config/SemiOctets.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// Room for the longest texts and numbers the image holds, with some to spare.
constexpr std::size_t kLargestCount = 400;
constexpr std::size_t kLargestNumberField = 24;

void unpack_septets(FuzzedDataProvider& input)
{
    // Both limits are drawn before the packed bytes, so they vary independently of the data: take
    // may exceed packed.size(), which is why the bound below uses the smaller of the two.
    const auto take = input.ConsumeIntegralInRange<std::size_t>(0, kLargestCount);
    const auto max_septets = input.ConsumeIntegralInRange<std::size_t>(0, kLargestCount);
    const auto packed = input.ConsumeRemainingBytes<std::uint8_t>();
    const auto septets = gsm7::unpack(packed, take, max_septets);
    require(septets.size() <= max_septets);
    // Seven bits per septet: n bytes hold at most n * 8 / 7 septets, e.g. 7 bytes give 56 / 7 = 8,
    // and 10 bytes give 80 / 7 = 11.
    require(septets.size() <= std::min(take, packed.size()) * 8 / 7);
    require(std::ranges::all_of(septets, [](std::uint8_t septet) { return septet < 0x80; }));
}

void pack_and_unpack_septets(FuzzedDataProvider& input)
{
    auto septets = input.ConsumeRemainingBytes<std::uint8_t>();
    // Masking to seven bits makes every value a legal septet, so the round trip must be exact.
    for (auto& septet : septets)
        septet &= 0x7F;
    const auto packed = gsm7::pack(septets);
    require(packed.size() == gsm7::packed_size(septets.size()));
    // The septet count is passed as the limit: 7 septets use 49 of the 7 packed bytes' 56 bits,
    // room for an eighth, so without it the result could be longer than the input.
    require(gsm7::unpack(packed, packed.size(), septets.size()) == septets);
}

void texts(FuzzedDataProvider& input)
{
    const auto max_characters = input.ConsumeIntegralInRange<std::size_t>(0, kLargestCount);
    const auto take = input.ConsumeIntegralInRange<std::size_t>(0, kLargestCount);
    const std::string plain = input.ConsumeRandomLengthString(kLargestCount);
    const auto bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    const CodePage& page = CodePage::standard();

    const PackedText packed = pack_text(plain, max_characters, page);
    // The character count is bounded both by the limit asked for and by the input's byte length.
    require(packed.characters <= std::min(max_characters, plain.size()));
    require(packed.bytes.size() == gsm7::packed_size(packed.characters));

    const std::string unpacked = unpack_text(bytes, take, max_characters, page);
    require(unpacked.size() <= max_characters);
    // The same bit bound as in unpack_septets, now through the code-page layer.
    require(unpacked.size() <= std::min(take, bytes.size()) * 8 / 7);
}

void decode_number(FuzzedDataProvider& input)
{
    const auto type = input.ConsumeIntegral<std::uint8_t>();
    // Any int, negatives included; the bound at 215 treats a negative count as zero.
    const int digits = input.ConsumeIntegral<int>();
    const auto bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    const std::string text = semi_octets::decode(type, bytes, digits);
    // An international number adds one leading character, which the digit check below skips.
    const std::size_t sign = type == semi_octets::kInternational ? 1 : 0;
    // Each byte holds two semi-octets, so at most two digits per byte.
    require(text.size() <= sign + 2 * bytes.size());
    // The length may go one character beyond the requested digit count.
    require(text.size() <= sign + static_cast<std::size_t>(std::max(digits, 0)) + 1);
    require(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                        [](char c) { return c >= '0' && c <= '9'; }));
}

// The digits a number keeps: a leading "+" and the digits that fit, nothing else.
std::string kept_digits(const std::string& number, std::size_t capacity)
{
    std::string kept = number.starts_with('+') ? "+" : "";
    std::size_t digits = 0;
    // The substring skips the kept "+", so only the part after it is scanned.
    for (char c : std::string_view(number).substr(kept.size()))
        if (c >= '0' && c <= '9' && digits < capacity) {
            kept += c;
            ++digits;
        }
    return kept;
}

void encode_number(FuzzedDataProvider& input)
{
    const auto field = input.ConsumeIntegralInRange<std::size_t>(0, kLargestNumberField);
    const std::string number = input.ConsumeRemainingBytesAsString();
    // A zero-filled field of field bytes; field 0 leaves no room for any digit.
    std::vector<std::uint8_t> out(field, 0);
    const semi_octets::Encoded encoded = semi_octets::encode(number, out);
    require(encoded.digits >= 0 && static_cast<std::size_t>(encoded.digits) <= 2 * field);
    // Decoding what was written, with the type and count encode returned, must give back the kept
    // digits and the "+".
    require(semi_octets::decode(encoded.type, out, encoded.digits) == kept_digits(number, 2 * field));
}

using Case = void (*)(FuzzedDataProvider&);
constexpr Case kCases[] = {unpack_septets, pack_and_unpack_septets, texts, decode_number, encode_number};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The first value drawn picks the case; each case takes the rest of the input.
    const auto chosen = input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCases) - 1);
    kCases[chosen](input);
    return 0;
}
