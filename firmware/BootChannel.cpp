/*
 * Wraps a SerialDevice as the packet dialect's serial line, and each call returns 0 or -1. open
 * must succeed before write or read do anything: it opens and configures the device, and if a step
 * fails after the device opened it closes it again. Each read first waits in await_queued,
 * checking the clock until input is queued or kQueueWaitMs has passed. It then asks the device for
 * the full count and fails on a short read.
 */
#include "firmware/BootChannel.h"

#include <algorithm>

#include "platform/PosixSerialDevice.h"

namespace lumtar {

namespace {

// Read interval, read total per byte and constant, write total per byte and constant.
constexpr SerialTimeouts kTimeouts{100, 5000, 15, 2, 250};
// Slice of a wait on a device that cannot wait for input itself.
constexpr std::uint32_t kPollSliceMs = 1;

}  // namespace

BootDeviceFactory system_boot_device()
{
    return [] { return std::make_unique<PosixSerialDevice>(); };
}

BootChannel::BootChannel(std::unique_ptr<SerialDevice> device, Clock& clock)
    : device_(std::move(device)), clock_(clock)
{
}

BootChannel::~BootChannel()
{
    close();
}

int BootChannel::open(const std::string& path, std::uint32_t baud)
{
    // A second open while already open fails without touching the device. open_ is set before
    // configuring so that close() below really closes the device on a later failure.
    if (open_ || device_->open(path) != 0)
        return -1;
    open_ = true;
    const SerialSettings settings{baud, 8, 0, 0};
    if (device_->query_settings() != 0 || device_->apply_settings(settings) != 0 ||
        device_->set_timeouts(kTimeouts) != 0) {
        close();
        return -1;
    }
    device_->request_low_latency();
    device_->raise_modem_lines();
    return 0;
}

void BootChannel::close()
{
    if (open_)
        device_->close();
    open_ = false;
}

int BootChannel::write(std::span<const std::uint8_t> bytes)
{
    if (!open_ || bytes.empty() || bytes.size() > kLargestTransfer)
        return -1;
    return device_->write(bytes.data(), bytes.size()) == 0 ? 0 : -1;
}

int BootChannel::write_byte(std::uint8_t byte)
{
    return write(std::span<const std::uint8_t>(&byte, 1));
}

bool BootChannel::await_queued()
{
    const std::uint64_t deadline = clock_.now_ms() + kQueueWaitMs;
    for (;;) {
        std::size_t queued = 0;
        if (device_->bytes_waiting(queued) != 0)
            return false;
        const std::uint64_t now = clock_.now_ms();
        // Once bytes come, the read takes the rest as they follow, bounded by its time-outs.
        if (queued > 0 || now >= deadline)
            return true;
        // A device that cannot wait for input returns nonzero here, and the 1 ms sleep keeps the
        // loop from spinning; the deadline still ends the loop.
        if (device_->wait_input(static_cast<std::uint32_t>(deadline - now)) != 0)
            clock_.sleep_ms(kPollSliceMs);
    }
}

int BootChannel::read(std::span<std::uint8_t> buffer)
{
    if (!open_ || buffer.empty() || buffer.size() > kLargestTransfer || !await_queued())
        return -1;
    std::size_t received = 0;
    if (device_->read(buffer.data(), buffer.size(), received) != 0)
        return -1;
    // A read that got 3 of 4 requested bytes still returns -1, so partial data is never handed on.
    return received == buffer.size() ? 0 : -1;
}

std::optional<std::uint8_t> BootChannel::read_byte()
{
    std::uint8_t byte = 0;
    if (read(std::span<std::uint8_t>(&byte, 1)) != 0)
        return std::nullopt;
    return byte;
}

}  // namespace lumtar
