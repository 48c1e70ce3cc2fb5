#pragma once

#include <cstdint>

namespace lumtar {

class Primitives;

// The external camera module's message (after "%"): vision and motion bits of channels 1..4.
struct CameraStatus {
    std::uint8_t vision = 0xFF;
    std::uint8_t motion = 0xFF;

    // Both bytes 0xFF: no camera unit answers behind the module.
    bool present() const { return !(vision == 0xFF && motion == 0xFF); }
    // channel 1..4
    bool vision_active(int channel) const { return bit(vision, channel); }
    bool motion_active(int channel) const { return bit(motion, channel); }

private:
    static bool bit(std::uint8_t byte, int channel) { return channel >= 1 && channel <= 4 && (byte >> (channel - 1)) & 1; }
};

// Gives the unit 150 ms to answer, then reads its two bytes.
CameraStatus read_camera_status(Primitives& io);

}  // namespace lumtar
