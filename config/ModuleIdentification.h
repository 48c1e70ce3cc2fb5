#pragma once

#include <array>
#include <cstdint>

namespace lumtar {

class ConfigImage;
class DetectionFlags;
struct SessionInfo;

// The connected module's four identification characters as the image keeps them (major digit,
// model character, minor digits): what the packed layout of a transfer depends on.
std::array<std::uint8_t, 4> module_identification(const SessionInfo& session);

// What a session opening tells the image about the connected module, for the window and the
// command line alike: model code and PS variant as detection sets them (and the model's
// initialiser on its first detection, when flags are given and the firmware is not too old),
// then what the module said about itself: its identification, the input expander, a
// power-supply unit it reports (the first kind), the camera and keypad display flags (only a
// module with accessories reports any), with the keypad display state refreshed.
void adopt_module(ConfigImage& image, const SessionInfo& session, DetectionFlags* flags = nullptr);

}  // namespace lumtar
