#pragma once

#include <string>
#include <string_view>

#include "config/FieldView.h"

namespace lumtar {

class ConfigImage;

// The typed number reduced to its digits and "+" signs.
std::string reduce_phone_number(std::string_view typed);

// Fills a 28-byte phone record from a typed number: the reduced text (up to 15 characters),
// its length and its semi-octets. An empty number gives an all-zero record.
void store_phone_number(FieldView record, std::string_view typed);
// The number as kept in the record.
std::string phone_number_text(ConstFieldView record);

// Encodes the typed SMS centre number into the SMS centre block and keeps the text (up to 14
// characters) in the SMS centre text.
void store_sms_centre(ConfigImage& image, std::string_view typed);
// Decodes the SMS centre block into the SMS centre text, as after a read from the module.
void decode_sms_centre(ConfigImage& image);

}  // namespace lumtar
