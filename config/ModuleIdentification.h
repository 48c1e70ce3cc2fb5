#pragma once

#include <array>
#include <cstdint>

namespace lumtar {

class ConfigImage;
struct SessionInfo;

// The connected module's four identification characters as the image keeps them (major digit,
// model character, minor digits): what the packed layout of a transfer depends on.
std::array<std::uint8_t, 4> module_identification(const SessionInfo& session);

// What a session opening tells the image about the connected module: model code and PS
// variant as detection sets them, the identification, and for model 5 the camera and keypad
// display flags from the extension descriptors, with the keypad display state refreshed.
void adopt_module(ConfigImage& image, const SessionInfo& session);

}  // namespace lumtar
