/*
 * Holds a module's configuration as one zero-filled byte vector sized to the sum of all block
 * sizes, with each block a fixed slice found through BlockLayout. Blocks and records are handed
 * out as spans or field views pointing into that vector, so writes through them change the image
 * directly. The program-wide settings are thin getters and setters over named fields of the
 * Program block; the two text setters cut their input at the first NUL and at a character limit
 * before storing it.
 */
#include "config/ConfigImage.h"

#include <algorithm>
#include <stdexcept>

#include "config/BlockLayout.h"
#include "config/ImageFields.h"

namespace lumtar {

namespace {

constexpr std::size_t kModemLineCharacters = 15;
constexpr std::size_t kDescriptionCharacters = 1023;

}  // namespace

// The extended input count is the only non-zero start value, so a fresh image reports 8 inputs.
ConfigImage::ConfigImage() : store_(image_store_size(), 0)
{
    set_extended_input_count(kStandardInputCount);
}

std::span<std::uint8_t> ConfigImage::block(BlockId id)
{
    // The view points into this image's store, so writes through it change the image.
    return std::span(store_).subspan(block_offset(id), block_layout(id).size);
}

std::span<const std::uint8_t> ConfigImage::block(BlockId id) const
{
    return std::span(store_).subspan(block_offset(id), block_layout(id).size);
}

FieldView ConfigImage::record(BlockId id, std::size_t index)
{
    const auto& layout = block_layout(id);
    // Blocks without records have record_count 0, so every index throws for them; Inputs has 4
    // records, so index 4 throws.
    if (index >= layout.record_count)
        throw std::out_of_range("record outside block " + std::string(layout.name));
    // Record 2 of Inputs is bytes 100-149 of the block (2 × 50, 50 bytes long).
    return FieldView(block(id).subspan(index * layout.record_size, layout.record_size));
}

ConstFieldView ConfigImage::record(BlockId id, std::size_t index) const
{
    const auto& layout = block_layout(id);
    if (index >= layout.record_count)
        throw std::out_of_range("record outside block " + std::string(layout.name));
    return ConstFieldView(block(id).subspan(index * layout.record_size, layout.record_size));
}

void ConfigImage::zero(BlockId id)
{
    // Sets every byte of the block to 0, which leaves other blocks untouched.
    std::ranges::fill(block(id), 0);
}

int ConfigImage::model_code() const
{
    return static_cast<int>(view(BlockId::Program).get(fields::program::model_code));
}

void ConfigImage::set_model_code(int code)
{
    view(BlockId::Program).set(fields::program::model_code, static_cast<std::uint32_t>(code));
}

bool ConfigImage::ps_variant() const
{
    return view(BlockId::Program).get(fields::program::ps_variant) != 0;
}

void ConfigImage::set_ps_variant(bool on)
{
    view(BlockId::Program).set(fields::program::ps_variant, on ? 1 : 0);
}

bool ConfigImage::expander() const
{
    return view(BlockId::Program).get(fields::program::expander) != 0;
}

void ConfigImage::set_expander(bool on)
{
    view(BlockId::Program).set(fields::program::expander, on ? 1 : 0);
}

int ConfigImage::extended_input_count() const
{
    return static_cast<int>(view(BlockId::Program).get(fields::program::extended_input_count));
}

void ConfigImage::set_extended_input_count(int count)
{
    view(BlockId::Program).set(fields::program::extended_input_count, static_cast<std::uint32_t>(count));
}

int ConfigImage::power_supply_kind() const
{
    return static_cast<int>(view(BlockId::Program).get(fields::program::power_supply_kind));
}

void ConfigImage::set_power_supply_kind(int kind)
{
    view(BlockId::Program).set(fields::program::power_supply_kind, static_cast<std::uint32_t>(kind));
}

bool ConfigImage::mms_present() const
{
    return view(BlockId::Program).get(fields::program::mms_present) != 0;
}

void ConfigImage::set_mms_present(bool on)
{
    view(BlockId::Program).set(fields::program::mms_present, on ? 1 : 0);
}

bool ConfigImage::keypad_present(int display) const
{
    // Any display number other than 2 selects keypad 1.
    const auto& field = display == 2 ? fields::program::keypad2_present : fields::program::keypad1_present;
    return view(BlockId::Program).get(field) != 0;
}

void ConfigImage::set_keypad_present(int display, bool on)
{
    const auto& field = display == 2 ? fields::program::keypad2_present : fields::program::keypad1_present;
    view(BlockId::Program).set(field, on ? 1 : 0);
}

bool ConfigImage::pin_confirmed() const
{
    return view(BlockId::Program).get(fields::program::pin_confirmed) != 0;
}

void ConfigImage::set_pin_confirmed(bool on)
{
    view(BlockId::Program).set(fields::program::pin_confirmed, on ? 1 : 0);
}

std::array<std::uint8_t, 4> ConfigImage::identification() const
{
    std::array<std::uint8_t, 4> bytes{};
    // Copies the field's bytes into a four-byte array, which starts zeroed.
    std::ranges::copy(view(BlockId::Program).bytes(fields::program::identification), bytes.begin());
    return bytes;
}

void ConfigImage::set_identification(const std::array<std::uint8_t, 4>& bytes)
{
    std::ranges::copy(bytes, view(BlockId::Program).bytes(fields::program::identification).begin());
}

std::string ConfigImage::modem_line() const
{
    return view(BlockId::Program).text(fields::program::modem_line);
}

void ConfigImage::set_modem_line(std::string_view text)
{
    // find gives npos when there is no NUL, so the min yields the 15-character limit; "AB\0CD" is
    // stored as "AB".
    text = text.substr(0, std::min(text.find('\0'), kModemLineCharacters));
    view(BlockId::Program).set_text(fields::program::modem_line, text);
}

std::string ConfigImage::object_description() const
{
    return view(BlockId::Program).text(fields::program::object_description);
}

void ConfigImage::set_object_description(std::string_view text)
{
    // Same cut as the modem line, at the first NUL or 1023 characters, whichever comes first.
    text = text.substr(0, std::min(text.find('\0'), kDescriptionCharacters));
    view(BlockId::Program).set_text(fields::program::object_description, text);
}

}  // namespace lumtar
