/*
 * Converts between the 1-Wire temperature block of a ConfigImage and the OneWireValues grid, in
 * both directions. The kRows table maps each of the three rows to its threshold field, SMS mask,
 * voice-code text, plain-text slot and call bit, so spread_onewire and gather_onewire walk the
 * same table in the same row order. One options byte is shared by all rows: it holds the three
 * call bits and three extra flags, and gather keeps its bits 6-7. restore_onewire_failure_text
 * fills the failure row's plain slot from the packed message.
 */
#include "config/OneWireGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"
#include "config/PackedMessages.h"

namespace lumtar {

namespace {

using namespace fields;

constexpr std::size_t kPhoneColumns = 8;
constexpr std::size_t kVoiceCodes = 3;  // the 1-Wire record has room for three of the five
constexpr std::uint32_t kByteBits = 0xFF;

// Where each row of the grid lives; the plain-text slots run high, low, failure.
struct RowFields {
    const Field* threshold;  // none for the failure row
    Field sms_mask;
    Field voice_codes;
    std::size_t text_slot;
    // Bit of the shared options byte that holds this row's call flag.
    std::uint8_t call_bit;
};

// Order must match OneWireRow (High, Low, Failure), because values.rows is indexed by the same
// position and restore_onewire_failure_text indexes kRows with OneWireRow::Failure.
constexpr std::array<RowFields, kOneWireRows> kRows{{
    {&onewire::high_threshold, onewire::high_sms_mask, onewire::high_voice_codes, 0, 0x01},
    {&onewire::low_threshold, onewire::low_sms_mask, onewire::low_voice_codes, 1, 0x02},
    {nullptr, onewire::failure_sms_mask, onewire::failure_voice_codes, 2, 0x04},
}};

constexpr std::uint8_t kSaveTemperatureBit = 0x08;
constexpr std::uint8_t kHighSwitchesOut5Bit = 0x10;
constexpr std::uint8_t kLowSwitchesOut6Bit = 0x20;
// Bits 6-7 of the options byte belong to no cell and are kept.
constexpr std::uint8_t kOptionBitsWritten = 0x3F;

// Builds bits 0-5 from the values and merges them into the stored byte under kOptionBitsWritten.
// For example, a call on the High row plus save_temperature gives 0x01 | 0x08 = 0x09 for those six
// bits.
std::uint8_t option_byte(std::uint8_t stored, const OneWireValues& values)
{
    std::uint8_t byte = 0;
    for (std::size_t row = 0; row < kRows.size(); ++row)
        if (values.rows[row].call)
            byte |= kRows[row].call_bit;
    if (values.save_temperature)
        byte |= kSaveTemperatureBit;
    if (values.high_switches_out5)
        byte |= kHighSwitchesOut5Bit;
    if (values.low_switches_out6)
        byte |= kLowSwitchesOut6Bit;
    return static_cast<std::uint8_t>(replace_bits(stored, byte, kOptionBitsWritten));
}

}  // namespace

OneWireValues spread_onewire(const ConfigImage& image)
{
    const auto block = image.view(BlockId::OneWire);
    // Read once and cast to a byte, then tested for every row's call bit and for the three flags
    // below.
    const auto options = static_cast<std::uint8_t>(block.get(onewire::options));
    OneWireValues values;
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        const RowFields& where = kRows[row];
        OneWireLine& line = values.rows[row];
        // The failure row has no threshold field, so it shows 0.
        line.threshold = where.threshold ? block.get_signed(*where.threshold) : 0;
        // The text comes from the row's plain-text record, not from the packed message.
        line.text = image.record(BlockId::OneWireTexts, where.text_slot).text(slot::onewire_text);
        line.call = (options & where.call_bit) != 0;
        line.voice_codes = voice_codes_cell(block.text(where.voice_codes));
        line.phones = checks_from_mask<kPhoneColumns>(block.get(where.sms_mask));
    }
    values.save_temperature = (options & kSaveTemperatureBit) != 0;
    values.high_switches_out5 = (options & kHighSwitchesOut5Bit) != 0;
    values.low_switches_out6 = (options & kLowSwitchesOut6Bit) != 0;
    // Read as unsigned and not clamped here; gather clamps it on the way back.
    values.hysteresis = static_cast<int>(block.get(onewire::hysteresis));
    return values;
}

void gather_onewire(ConfigImage& image, const OneWireValues& values)
{
    const auto block = image.view(BlockId::OneWire);
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        const RowFields& where = kRows[row];
        const OneWireLine& line = values.rows[row];
        if (where.threshold) {
            // Keeps the editor's range, so 130 is written as 120 and -60 as -55.
            const int degrees = std::clamp(line.threshold, kTemperature.min, kTemperature.max);
            // Keeps only the low byte, which is the two's-complement form: -10 is stored as 0xF6,
            // and get_signed reads it back as -10.
            block.set(*where.threshold, static_cast<std::uint32_t>(degrees) & kByteBits);
        }
        block.set(where.sms_mask, mask_from_checks(line.phones) & kByteBits);
        // Only the first three characters of the reduced codes are written, because the record
        // holds three codes.
        block.set_text(where.voice_codes, reduce_voice_codes(line.voice_codes).substr(0, kVoiceCodes));
        image.record(BlockId::OneWireTexts, where.text_slot)
            .set_text(slot::onewire_text, cut_text(line.text, kOneWireMessageCharacters));
    }
    // The stored byte is passed in so that bits 6-7 survive the rewrite.
    block.set(onewire::options, option_byte(static_cast<std::uint8_t>(block.get(onewire::options)), values));
    // Clamped to 0..255, so 300 is stored as 255.
    block.set(onewire::hysteresis,
              static_cast<std::uint32_t>(std::clamp(values.hysteresis, kHysteresis.min, kHysteresis.max)));
}

void restore_onewire_failure_text(ConfigImage& image, const CodePage& page)
{
    // kRows[2].text_slot is slot 2, the failure row's plain slot.
    unpack_onewire_message(image, kRows[static_cast<std::size_t>(OneWireRow::Failure)].text_slot, page);
}

}  // namespace lumtar
