#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigImage.h"

namespace lumtar {

// One keypad display's settings as they travel to and from the display: its whole record.
inline constexpr std::size_t kKeypadBufferSize = 616;
using KeypadBuffer = std::array<std::uint8_t, kKeypadBufferSize>;

// What the configuration transfers need from the user interface. The exchanges run on the
// worker; every call here is made from the worker's thread. A window hands the calls marked
// "hand-over" to its own thread and blocks the worker until they return; the others only read
// or store a value and may use a lock instead. The command line and the tests implement all of
// them directly (PlainConfigurationHost).
class ConfigurationHost {
public:
    virtual ~ConfigurationHost() = default;

    // Hand-over, before a write: the editors gathered into the image, the packed messages
    // rebuilt from their plain texts. Returns the gathered image; the gathered state is also
    // the host's own from now on, as after any gather.
    virtual ConfigImage gather() = 0;
    // A copy of the image as it stands: the read starts from it, so that the blocks a read
    // does not carry keep their contents, and the write checks its model code.
    virtual ConfigImage current_image() = 0;
    // Hand-over, after a successful read only: the image becomes the host's, and the editors
    // are filled from it.
    virtual void spread(const ConfigImage& image) = 0;
    // The module confirmed the image of the last gather(): what was gathered is now saved.
    virtual void write_confirmed() = 0;

    // The communication password field as typed (code-page bytes, at most 4 characters).
    virtual std::string communication_password() = 0;

    // Keypad display 1 or 2 is fitted.
    virtual bool keypad_present(int display) = 0;
    // The display's buffer, gathered from the keypad grid before its write was queued.
    virtual KeypadBuffer keypad_buffer(int display) = 0;
    virtual void set_keypad_buffer(int display, const KeypadBuffer& buffer) = 0;
    // Hand-over: the keypad display grid refilled from both buffers.
    virtual void refresh_keypad_grid() = 0;
};

}  // namespace lumtar
