#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sim/ModuleReplies.h"
#include "sim/SimOptions.h"

namespace lumtar::sim {

class SimModule;

// How the configuration memory misbehaves, and how it starts.
struct MemoryFaults {
    bool wrong_checksum_once = false;  // the first write is answered with a wrong checksum
    bool wrong_checksum = false;       // every write is
    bool wrong_password = false;       // refuses every password
    std::size_t truncate_read = 0;     // bytes withheld at the end of every read
    bool silent_request = false;       // neither "W" nor "R": nothing after the request
    std::uint32_t acknowledge_delay_ms = 0;  // "W" and "R" come this much later
    bool empty = false;                // the memory starts all zero (no SMS centre)
};

// The module's configuration memory and its two keypad display buffers, served through the
// module's command table:
//   "w" -> "W", then the image of the model's length -> its CRC-16/XMODEM, low byte first;
//   "r" -> "R", then (stream models) 4 password bytes -> "O" and the image, or a refusal;
//          over a data call the image at once;
//          (block models 0 and 1) the image at once;
//   "_" -> "-", then selector 0xAB/0xBA, "h", 0x02 and 616 bytes -> "O" (display fitted);
//   "&" and display byte 0x02/0x03 -> "O" and the display's 616 bytes (display fitted).
class ConfigMemory {
public:
    static constexpr std::uint8_t kRefusal = 'N';
    static constexpr std::string_view kDefaultPassword = "482C";

    explicit ConfigMemory(const SimOptions& options, MemoryFaults faults = {});

    // Adds the commands to the module. The memory must outlive the module's use of them.
    void attach(SimModule& module);

    const Bytes& image() const { return image_; }
    void set_image(Bytes image) { image_ = std::move(image); }
    const Bytes& keypad(int display) const { return keypads_[index(display)]; }
    // The password that opens a read: the memory's modem password, or the default when unset.
    std::string password() const;

    std::uint32_t writes() const { return writes_; }
    std::uint32_t reads() const { return reads_; }
    std::uint32_t keypad_writes() const { return keypad_writes_; }
    // Called after every stored write (lumtar-sim saves the memory then).
    std::function<void(const Bytes& image)> on_write;

private:
    static std::size_t index(int display) { return display == 2 ? 1 : 0; }

    void request_write(SimModule& module, std::uint64_t now_ms);
    void store(SimModule& module, const Bytes& received, std::uint64_t now_ms);
    void request_read(SimModule& module, std::uint64_t now_ms);
    void send_image(SimModule& module, std::uint64_t now_ms);
    void store_keypad(SimModule& module, const Bytes& received, std::uint64_t now_ms);
    void send_keypad(SimModule& module, std::uint8_t number, std::uint64_t now_ms);

    SimOptions options_;
    MemoryFaults faults_;
    Bytes image_;
    std::array<Bytes, 2> keypads_;
    bool checksum_spoiled_ = false;
    std::uint32_t writes_ = 0;
    std::uint32_t reads_ = 0;
    std::uint32_t keypad_writes_ = 0;
};

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t memory_checksum(const Bytes& bytes);

}  // namespace lumtar::sim
