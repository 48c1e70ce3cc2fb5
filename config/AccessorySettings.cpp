/*
 * Moves the power-supply page and the telephone gateway page between the configuration image and
 * plain value structs. Each spread reads records and fields of named blocks into a struct. Each
 * gather writes the struct back, cutting texts to the slot lengths, clamping numbers to their
 * ranges and masking so that bits the page does not own keep their stored values. The eight
 * power-supply phones are split: phones 1-4 share the option byte with the arming and panic bits,
 * and phones 5-8 sit in a byte of the modem block. Gathers skip writing the modem bits, or the
 * whole gateway, when the model's entry lacks that flag.
 */
#include "config/AccessorySettings.h"

#include <algorithm>
#include <cstdint>

#include "base/ModelTable.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

constexpr std::size_t kPhonesPerByte = 4;
constexpr std::uint32_t kPhoneBits = 0x0F;
constexpr std::uint32_t kArmingBit = 1u << 4;
constexpr std::uint32_t kLoudPanicBit = 1u << 5;
// Five option bits give the mask 0x1F; bits from 5 up are left alone on gather.
constexpr std::uint32_t kGatewayOptionBits = (1u << kGatewayOptionCount) - 1;
constexpr int kOutgoingNumberChoices = 4;

// Packs four phones starting at first into bits 0-3. For example, phones[4..7] = true, false,
// true, false with first 4 gives 0b0101 = 5.
std::uint32_t phone_bits(const std::array<bool, 8>& phones, std::size_t first)
{
    std::uint32_t bits = 0;
    for (std::size_t n = 0; n < kPhonesPerByte; ++n)
        bits |= phones[first + n] ? 1u << n : 0u;
    return bits;
}

// The inverse: bit n of byte goes to phones[first + n]. Bits from 4 up are ignored, so the arming
// and panic bits never reach the phones.
void spread_phone_bits(std::uint32_t byte, std::size_t first, std::array<bool, 8>& phones)
{
    for (std::size_t n = 0; n < kPhonesPerByte; ++n)
        phones[first + n] = (byte >> n & 1u) != 0;
}

}  // namespace

PowerSupplyValues spread_power_supply(const ConfigImage& image)
{
    PowerSupplyValues values;
    for (std::size_t n = 0; n < values.texts.size(); ++n)
        values.texts[n] = image.record(BlockId::PsuTexts, n).text(slot::psu_text);
    // Phones 1-4 and the two flags all come from this one option byte.
    const std::uint32_t options = image.view(BlockId::PsuMessages).get(psu_message::options);
    spread_phone_bits(options, 0, values.phones);
    // Phones 5-8 are read for every model, though gather writes them only for models with the
    // modem flag.
    spread_phone_bits(image.view(BlockId::Modem).get(modem::psu_phones_5_8), kPhonesPerByte, values.phones);
    values.arming_from_unit = (options & kArmingBit) != 0;
    values.loud_panic = (options & kLoudPanicBit) != 0;
    return values;
}

void gather_power_supply(ConfigImage& image, const PowerSupplyValues& values)
{
    for (std::size_t n = 0; n < values.texts.size(); ++n)
        image.record(BlockId::PsuTexts, n).set_text(slot::psu_text, cut_text(values.texts[n], kPsuMessageCharacters));
    const auto messages = image.view(BlockId::PsuMessages);
    // Clears bits 0-5 only, so bits 6 and up of the option byte survive the write.
    const std::uint32_t kept = messages.get(psu_message::options) & ~(kPhoneBits | kArmingBit | kLoudPanicBit);
    messages.set(psu_message::options, kept | phone_bits(values.phones, 0) | (values.arming_from_unit ? kArmingBit : 0u) |
                                           (values.loud_panic ? kLoudPanicBit : 0u));
    // Phones 5-8 travel with the modem bytes, which only the models with eight phones send.
    if (!model_info(image.model_code()).tamper_and_modem)
        return;
    const auto modem = image.view(BlockId::Modem);
    // Only the low four bits are phones; the rest of the modem byte is kept.
    const std::uint32_t others = modem.get(modem::psu_phones_5_8) & ~kPhoneBits;
    modem.set(modem::psu_phones_5_8, others | phone_bits(values.phones, kPhonesPerByte));
}

GatewayValues spread_gateway(const ConfigImage& image)
{
    const auto block = image.view(BlockId::Gateway);
    GatewayValues values;
    // A stored value above 3 reads as 3; for example, 7 shows as choice 3.
    values.outgoing_numbers =
        static_cast<int>(std::min<std::uint32_t>(block.get(gateway::outgoing_numbers), kOutgoingNumberChoices - 1));
    const std::uint32_t options = block.get(gateway::options);
    for (std::size_t n = 0; n < values.options.size(); ++n)
        values.options[n] = (options >> n & 1u) != 0;
    values.prefix_add = block.text(gateway::prefix_add);
    values.prefix_remove = block.text(gateway::prefix_remove);
    for (std::size_t n = 0; n < values.output_phones.size(); ++n)
        values.output_phones[n] = block.text(gateway::output_phone, n);
    // Gains above 99 read as 99, so any stored byte maps into the edit range 0-99.
    values.microphone_gain = static_cast<int>(std::min<std::uint32_t>(block.get(gateway::microphone_gain), kGainMax));
    values.earpiece_gain = static_cast<int>(std::min<std::uint32_t>(block.get(gateway::earpiece_gain), kGainMax));
    return values;
}

void gather_gateway(ConfigImage& image, const GatewayValues& values)
{
    // For models without the gateway, the block stays untouched whatever the values are.
    if (!model_info(image.model_code()).gateway)
        return;
    const auto block = image.view(BlockId::Gateway);
    block.set(gateway::outgoing_numbers,
              static_cast<std::uint32_t>(std::clamp(values.outgoing_numbers, 0, kOutgoingNumberChoices - 1)));
    std::uint32_t options = block.get(gateway::options) & ~kGatewayOptionBits;
    for (std::size_t n = 0; n < values.options.size(); ++n)
        options |= values.options[n] ? 1u << n : 0u;
    block.set(gateway::options, options);
    block.set_text(gateway::prefix_add, cut_text(values.prefix_add, kGatewayPrefixCharacters));
    block.set_text(gateway::prefix_remove, cut_text(values.prefix_remove, kGatewayPrefixCharacters));
    for (std::size_t n = 0; n < values.output_phones.size(); ++n)
        block.set_text(gateway::output_phone, cut_text(values.output_phones[n], kGatewayPhoneCharacters), n);
    block.set(gateway::microphone_gain, static_cast<std::uint32_t>(std::clamp(values.microphone_gain, 0, kGainMax)));
    block.set(gateway::earpiece_gain, static_cast<std::uint32_t>(std::clamp(values.earpiece_gain, 0, kGainMax)));
}

}  // namespace lumtar
