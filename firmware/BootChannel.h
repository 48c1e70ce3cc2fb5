#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace lumtar {

// The packet dialect's own serial line, apart from the module port: 115200 baud, 8N1, no
// flow control, DTR and RTS raised, and the bootloader's read and write time-outs. Results
// are 0 or -1 as the packet layer expects them.
class BootChannel {
public:
    static constexpr std::uint32_t kBaud = 115200;
    // How long a read waits for its bytes to be queued before it reads whatever came.
    static constexpr std::uint32_t kQueueWaitMs = 1999;
    static constexpr std::size_t kLargestTransfer = 255;

    BootChannel(std::unique_ptr<SerialDevice> device, Clock& clock);
    ~BootChannel();
    BootChannel(const BootChannel&) = delete;
    BootChannel& operator=(const BootChannel&) = delete;

    int open(const std::string& path, std::uint32_t baud);
    void close();
    bool is_open() const { return open_; }

    // 1..255 bytes, all written: 0.
    int write(std::span<const std::uint8_t> bytes);
    int write_byte(std::uint8_t byte);
    // 1..255 bytes, exactly that many read: 0.
    int read(std::span<std::uint8_t> buffer);
    std::optional<std::uint8_t> read_byte();

    Clock& clock() { return clock_; }

private:
    // Until bytes are queued or the queue wait has passed; false when the driver fails.
    bool await_queued();

    std::unique_ptr<SerialDevice> device_;
    Clock& clock_;
    bool open_ = false;
};

// Makes the device a channel opens; the system's serial device unless tests say otherwise.
using BootDeviceFactory = std::function<std::unique_ptr<SerialDevice>()>;
BootDeviceFactory system_boot_device();

}  // namespace lumtar
