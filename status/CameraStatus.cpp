#include "status/CameraStatus.h"

#include <array>

#include "link/Primitives.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kAnswerDelayMs = 150;

}  // namespace

CameraStatus read_camera_status(Primitives& io)
{
    io.clock().sleep_ms(kAnswerDelayMs);
    std::array<std::uint8_t, 2> bytes{0xFF, 0xFF};
    const std::size_t count = io.port().read_block(bytes.data(), bytes.size());
    // A silent unit reads as absent, never as half a status.
    if (count < bytes.size())
        return CameraStatus{};
    return CameraStatus{bytes[0], bytes[1]};
}

}  // namespace lumtar
