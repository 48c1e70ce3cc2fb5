#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

class ConfigImage;

// The phone grid, the SMS centre edit and the SIM PIN edit, and back. Texts are code-page bytes.

inline constexpr std::size_t kPhoneCellCharacters = 16;
inline constexpr std::size_t kSmsCentreEditCharacters = 15;
inline constexpr std::string_view kDefaultSmsCentre = "+48";

// Rows of the phone grid: the model's phone records (4, 8 or 30).
int phone_rows(const ConfigImage& image);

// One cell per row, the number as the record keeps it.
std::vector<std::string> spread_phones(const ConfigImage& image);
// Each cell reduced to its digits and "+", stored with its length and semi-octets; an empty
// cell gives an all-zero record. Records past the model's rows stay as they are.
void gather_phones(ConfigImage& image, std::span<const std::string> cells);

// The SMS centre edit shows the text as typed; gather encodes it and keeps up to 14 characters.
std::string spread_sms_centre(const ConfigImage& image);
void gather_sms_centre(ConfigImage& image, std::string_view typed);

// The SIM PIN: what the edit shows, and what is stored from what it holds (the mask's blanks
// and any other non-digit dropped, kept to the model's 4 or 5 digits).
int pin_digits(int model_code);
std::string spread_pin(const ConfigImage& image);
void gather_pin(ConfigImage& image, std::string_view typed);
// A change of the PIN edit confirms the PIN for the next write.
void confirm_pin(ConfigImage& image);

}  // namespace lumtar
