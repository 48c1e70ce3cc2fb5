/*
 * Moves the phone grid, the SMS centre edit and the SIM PIN between the editors and the image.
 * Each spread function reads the image for an editor, and each gather function writes what the
 * editor holds back into the image.
 */
#include "config/PhoneSettings.h"

#include <algorithm>
#include <iterator>

#include "base/ModelTable.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"
#include "config/PhoneNumbers.h"

namespace lumtar {

namespace {

constexpr int kLimitedPinDigits = 4;
constexpr int kPinDigits = 5;

}  // namespace

int phone_rows(const ConfigImage& image)
{
    return model_info(image.model_code()).phones;
}

std::vector<std::string> spread_phones(const ConfigImage& image)
{
    std::vector<std::string> cells;
    for (int row = 0; row < phone_rows(image); ++row)
        cells.push_back(phone_number_text(image.record(BlockId::Phones, static_cast<std::size_t>(row))));
    return cells;
}

void gather_phones(ConfigImage& image, std::span<const std::string> cells)
{
    // Only as many rows as both the model and the cells allow are written. With fewer cells than
    // rows, the later records are left as they are.
    const auto rows = std::min(static_cast<std::size_t>(phone_rows(image)), cells.size());
    for (std::size_t row = 0; row < rows; ++row)
        store_phone_number(image.record(BlockId::Phones, row), cut_text(cells[row], kPhoneCellCharacters));
}

std::string spread_sms_centre(const ConfigImage& image)
{
    return image.view(BlockId::SmsCentreText).text(fields::slot::sms_centre_text);
}

void gather_sms_centre(ConfigImage& image, std::string_view typed)
{
    // Up to 15 characters are encoded, while the text slot keeps 14.
    store_sms_centre(image, cut_text(typed, kSmsCentreEditCharacters));
}

int pin_digits(int model_code)
{
    return model_info(model_code).limited ? kLimitedPinDigits : kPinDigits;
}

std::string spread_pin(const ConfigImage& image)
{
    return image.view(BlockId::Options).text(fields::options::sim_pin);
}

void gather_pin(ConfigImage& image, std::string_view typed)
{
    std::string digits;
    // Digits only: "12 34_" from the mask becomes "1234", and digits beyond the model's limit are
    // dropped.
    std::ranges::copy_if(typed, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    digits.resize(std::min(digits.size(), static_cast<std::size_t>(pin_digits(image.model_code()))));
    image.view(BlockId::Options).set_text(fields::options::sim_pin, digits);
}

void confirm_pin(ConfigImage& image)
{
    // write_pin_problem reads this flag to choose between "Wrong PIN code" and "PIN code missing".
    image.set_pin_confirmed(true);
}

}  // namespace lumtar
