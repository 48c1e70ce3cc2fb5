/*
 * Implements the page dialect on the module port through Primitives. wait_for_byte scans incoming
 * bytes for one value until a deadline, and announce_type sends the type byte and expects 'O'.
 * transfer pads the image to whole pages and passes each page to send_page. send_page requests a
 * page with 's', waits for 'S', writes the page, checks the two CRC bytes the bootloader returns,
 * and answers 'O' or 'E'.
 */
#include "firmware/PageDialect.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

// The original waits in 2 ms steps; a device that cannot wait for input is polled as often.
constexpr std::uint32_t kPollStepMs = 2;

}  // namespace

bool PageDialect::wait_for_byte(std::uint8_t expected, std::uint32_t budget_ms)
{
    TCommPort& port = io_.port();
    Clock& clock = io_.clock();
    // The budget is rounded down to whole poll steps: 20001 ms becomes 20000, and 49 ms becomes
    // 48.
    const std::uint64_t deadline = clock.now_ms() + budget_ms / kPollStepMs * kPollStepMs;
    for (;;) {
        // Waiting bytes are read before the deadline is checked, so bytes already there are
        // scanned even once the deadline has passed.
        if (port.bytes_waiting() > 0) {
            if (port.read_byte() == expected)
                return true;
            continue;
        }
        const std::uint64_t now = clock.now_ms();
        if (now >= deadline)
            return false;
        // When wait_input returns false, the loop sleeps one 2 ms step before checking again.
        if (!port.wait_input(static_cast<std::uint32_t>(deadline - now)))
            clock.sleep_ms(kPollStepMs);
    }
}

void PageDialect::drain()
{
    TCommPort& port = io_.port();
    port.discard(port.bytes_waiting());
}

bool PageDialect::announce_type(std::uint8_t type)
{
    drain();
    io_.send(type);
    TCommPort& port = io_.port();
    std::optional<std::uint8_t> answer = port.read_byte();
    // Up to kCallsSkipped 'B' bytes are read past; a fourth 'B', any other byte or no byte at all
    // fails.
    for (int skipped = 0; answer == kReady && skipped < kCallsSkipped; ++skipped)
        answer = port.read_byte();
    return answer == kAccepted;
}

bool PageDialect::send_page(std::span<const std::uint8_t> page)
{
    // Computed once and reused for every try of this page.
    const std::uint16_t crc = page_crc(page);
    TCommPort& port = io_.port();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        drain();
        io_.send(kRequest);
        // No 'S' within 50 ms uses up a try without logging anything.
        if (!wait_for_byte(kRequestAnswer, kRequestWaitMs))
            continue;
        for (const std::uint8_t byte : page)
            port.write_byte(byte);
        // A write returns once queued: the pause before the CRC counts from the last byte out.
        port.flush();
        io_.pumped_wait(kAfterPageMs);
        std::array<std::uint8_t, 2> answer{};
        const std::size_t got = port.read_block(answer.data(), answer.size());
        // The CRC comes back low byte first.
        if (got == answer.size() && answer[0] == (crc & 0xFF) && answer[1] == (crc >> 8)) {
            io_.send(kAccepted);
            return true;
        }
        // 'E' rejects the page, and the next try resends the whole page.
        io_.send(kRejected);
        report_.log(Message::key(ids::kPageWriteError));
        report_.log(Message::key(ids::kRepeatedWrite));
    }
    report_.log(Message::key(ids::kUpdateUnsuccessful));
    report_.log(Message::key(ids::kContactService));
    return false;
}

bool PageDialect::transfer(std::span<const std::uint8_t> image, PageGeometry geometry)
{
    // pages times page_size bytes, prefilled with 0xFF; an image longer than that is cut off.
    std::vector<std::uint8_t> pages(static_cast<std::size_t>(geometry.bytes()), 0xFF);
    std::copy_n(image.begin(), std::min(image.size(), pages.size()), pages.begin());
    const auto size = static_cast<std::size_t>(geometry.page_size);
    for (int n = 0; n < geometry.pages; ++n) {
        // Progress runs from 0 to (pages - 1) * 100 / pages, so 120 pages end at 99.
        report_.progress(n * 100 / geometry.pages);
        if (!send_page(std::span<const std::uint8_t>(pages).subspan(static_cast<std::size_t>(n) * size, size)))
            return false;
    }
    return true;
}

}  // namespace lumtar
