/*
 * Turns typed phone numbers into phone records and the SMS centre block, and back. Each number is
 * reduced to digits and "+", then stored as text with its length and semi-octet encoding.
 */
#include "config/PhoneNumbers.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/SemiOctets.h"

namespace lumtar {

namespace {

constexpr std::size_t kPhoneCharacters = 15;
constexpr std::size_t kSmsCentreCharacters = 14;

}  // namespace

std::string reduce_phone_number(std::string_view typed)
{
    // A "+" is kept wherever it appears: "+48 (12) 345-6" becomes "+481234 56" with the spaces,
    // brackets and dashes dropped, that is "+48123456".
    std::string reduced;
    std::ranges::copy_if(typed, std::back_inserter(reduced),
                         [](char c) { return c == '+' || (c >= '0' && c <= '9'); });
    return reduced;
}

void store_phone_number(FieldView record, std::string_view typed)
{
    using namespace fields::phone;
    // The whole record is zeroed first. An empty number therefore leaves it all zero, and a
    // shorter number leaves no old digits behind.
    std::ranges::fill(record.bytes(), 0);
    std::string number = reduce_phone_number(typed);
    // The number is cut before anything is stored, so the text, length and semi-octets agree.
    number.resize(std::min(number.size(), kPhoneCharacters));
    if (number.empty())
        return;
    record.set(length, static_cast<std::uint32_t>(number.size()));
    record.set_text(fields::phone::number, number);
    // "+4812" stores length 5, digit count 4 and the international type, because the "+" is no
    // digit.
    const auto encoded = semi_octets::encode(number, record.bytes(digits));
    record.set(digit_count, static_cast<std::uint32_t>(encoded.digits));
    record.set(address_type, encoded.type);
}

std::string phone_number_text(ConstFieldView record)
{
    return record.text(fields::phone::number);
}

void store_sms_centre(ConfigImage& image, std::string_view typed)
{
    using namespace fields::sms_centre;
    // The block is zeroed first because encode leaves the bytes past the digits untouched.
    image.zero(BlockId::SmsCentre);
    const auto block = image.view(BlockId::SmsCentre);
    // All of the typed text is encoded, but only its first 14 characters are kept as text.
    const auto encoded = semi_octets::encode(typed, block.bytes(digits));
    block.set(digit_count, static_cast<std::uint32_t>(encoded.digits));
    block.set(address_type, encoded.type);
    image.view(BlockId::SmsCentreText).set_text(fields::slot::sms_centre_text, typed.substr(0, kSmsCentreCharacters));
}

void decode_sms_centre(ConfigImage& image)
{
    using namespace fields::sms_centre;
    const auto block = std::as_const(image).view(BlockId::SmsCentre);
    // Decoding uses the stored type and digit count, and the result is cut to the 14 characters of
    // the text slot.
    std::string text = semi_octets::decode(static_cast<std::uint8_t>(block.get(address_type)), block.bytes(digits),
                                           static_cast<int>(block.get(digit_count)));
    text.resize(std::min(text.size(), kSmsCentreCharacters));
    image.view(BlockId::SmsCentreText).set_text(fields::slot::sms_centre_text, text);
}

}  // namespace lumtar
