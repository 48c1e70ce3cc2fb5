/*
 * Checks a firmware version's shape and maps a model code to its identity character through a
 * table indexed by the code.
 */
#include "sim/SimOptions.h"

#include <array>
#include <cctype>

namespace lumtar::sim {

namespace {

constexpr std::array<std::uint8_t, 7> kModelCharacters = {'.', '*', '#', '&', '^', '@', '%'};

bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool valid_version(const std::string& version)
{
    return version.size() == 4 && digit(version[0]) && version[1] == '.' && digit(version[2]) &&
           digit(version[3]);
}

std::uint8_t model_character(int model)
{
    // A negative or too-large code gives 0 rather than reading past the table; 7 and above fall
    // outside.
    if (model < 0 || model >= static_cast<int>(kModelCharacters.size()))
        return 0;
    return kModelCharacters[static_cast<std::size_t>(model)];
}

}  // namespace lumtar::sim
