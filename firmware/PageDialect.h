#pragma once

#include <cstdint>
#include <span>

#include "firmware/BootReport.h"
#include "firmware/PageGeometry.h"
#include "link/Primitives.h"

namespace lumtar {

// The page dialect on the module port: waiting for a byte, and the transfer of a whole image
// page by page with the bootloader's CRC check and ten tries per page.
class PageDialect {
public:
    static constexpr std::uint8_t kReady = 'B';
    static constexpr std::uint8_t kAccepted = 'O';
    static constexpr std::uint8_t kRequest = 's';
    static constexpr std::uint8_t kRequestAnswer = 'S';
    static constexpr std::uint8_t kRejected = 'E';
    static constexpr std::uint32_t kRequestWaitMs = 50;
    static constexpr std::uint32_t kAfterPageMs = 20;
    static constexpr int kTries = 10;
    // Calls read past while waiting for the answer to the type byte; one comes every few tens of
    // milliseconds from a bootloader that has not heard the type byte.
    static constexpr int kCallsSkipped = 3;

    PageDialect(Primitives& io, const BootReport& report) : io_(io), report_(report) {}

    // Bytes other than the expected one are dropped; the byte is taken the moment it arrives.
    bool wait_for_byte(std::uint8_t expected, std::uint32_t budget_ms);
    // Sends the type byte and tells whether the bootloader accepted it. Its calls are no answer:
    // those still waiting are dropped first, and a few crossing the type byte are read past.
    bool announce_type(std::uint8_t type);
    // Pages 0..pages - 1 of the image, padded with 0xFF to whole pages.
    bool transfer(std::span<const std::uint8_t> image, PageGeometry geometry);

private:
    bool send_page(std::span<const std::uint8_t> page);
    // Drops what is waiting: a late answer must not pass for the answer to the next request.
    void drain();

    Primitives& io_;
    const BootReport& report_;
};

}  // namespace lumtar
