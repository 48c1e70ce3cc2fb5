/*
 * Runs the picture fetch. It asks for a picture by number, waits for the echo and a two-byte size,
 * then reads the picture byte by byte while driving a progress gauge. Every exit goes through
 * ended, which tells the sink's command_ended the outcome and returns the context's follow-up, so
 * each run reports exactly once. After a stalled transfer it waits and clears the port, so late
 * bytes do not reach the next operation.
 */
#include "status/PictureFetch.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"
#include "status/StatusSink.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kAcknowledgeMs = 4000;
constexpr std::uint32_t kSizeMs = 6000;
constexpr std::uint32_t kIdleRoundMs = 1;
constexpr int kMostIdleRounds = 2000;
constexpr std::uint32_t kAfterStallMs = 1500;
constexpr int kGaugeSteps = 100;

// Reads size bytes while they come; empty when the line stalled on the way. The gauge moves one
// step per hundredth, and every such step forgives the idle rounds counted so far.
std::vector<std::uint8_t> receive(Primitives& io, LinkObserver& observer, std::size_t size)
{
    std::vector<std::uint8_t> picture;
    picture.reserve(size);
    // For size 250 the step is 2: the gauge moves every 2 bytes and reaches its cap of 100 after
    // 200 bytes. Below 100 bytes the step is 1.
    const std::size_t step = std::max<std::size_t>(size / kGaugeSteps, 1);
    int idle = 0;
    int shown = 0;
    while (picture.size() < size) {
        if (io.port().bytes_waiting() == 0) {
            io.pumped_wait(kIdleRoundMs);
            // The idle count is reset only at a gauge step. A stall is therefore more than 2000
            // one-millisecond rounds since the last step, not since the last byte.
            if (++idle > kMostIdleRounds)
                return {};
            continue;
        }
        const std::optional<std::uint8_t> byte = io.port().read_byte();
        // If no byte comes back although one was waiting, the loop retries without counting an
        // idle round.
        if (!byte)
            continue;
        picture.push_back(*byte);
        if (picture.size() % step == 0) {
            // The gauge stops at 100; each value is shown once.
            const int percent = static_cast<int>(std::min<std::size_t>(picture.size() / step, kGaugeSteps));
            if (percent != shown)
                observer.gauge(shown = percent);
            idle = 0;
        }
    }
    return picture;
}

FollowUp ended(OperationContext& context, StatusSink& sink, bool received)
{
    sink.command_ended(op::kPicture, received);
    return follow_up(context);
}

}  // namespace

FollowUp fetch_picture(OperationContext& context, StatusSink& sink)
{
    Primitives& io = context.io;
    io.send('X');
    io.send(context.argument.byte);
    if (!io.await_byte('X', kAcknowledgeMs)) {
        context.observer.status(0, Message::key(ids::kNoAnswer));
        return ended(context, sink, false);
    }
    std::array<std::uint8_t, 2> size_bytes{};
    if (!io.read_exact(size_bytes.data(), size_bytes.size(), kSizeMs)) {
        context.observer.status(0, Message::key(ids::kPictureError));
        return ended(context, sink, false);
    }
    // Low byte first: bytes 0x60, 0xEA give 0xEA60 = 60000, which equals kPictureCapacity and is
    // refused below.
    const std::size_t size = size_bytes[0] | size_bytes[1] << 8;
    context.observer.status(0, Message::key(ids::kPictureSize).then_text(std::to_string(size)).then(ids::kBytes));
    // The size has already been shown, so a refused size is still visible in the status text.
    if (size == 0 || size >= kPictureCapacity)
        return ended(context, sink, false);

    context.observer.gauge(0);
    context.observer.gauge_visible(true);
    const std::vector<std::uint8_t> picture = receive(io, context.observer, size);
    context.observer.gauge_visible(false);
    if (picture.empty()) {
        context.observer.status(0, Message::key(ids::kPictureError));
        io.pumped_wait(kAfterStallMs);
        io.port().flush();
        io.port().purge();
        return ended(context, sink, false);
    }
    // If the sink could not keep the picture, the run still counts as received. Only the saved
    // text is left out.
    if (sink.picture_received(picture))
        context.observer.status(0, Message::key(ids::kPictureSaved));
    return ended(context, sink, true);
}

}  // namespace lumtar
