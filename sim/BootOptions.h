#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/LineFaults.h"

namespace lumtar::sim {

// The bootloader the simulator plays instead of a module.
enum class BootDialect { Packet, Page };

// One misbehaviour at a time.
enum class BootFault {
    None,
    Silence,          // never calls, never answers
    NakOnce,          // the first data packet is answered with NAK
    BadChecksumOnce,  // the first status reply carries a wrong checksum
    StatusFail,       // the first data packet's status reply is 0x41
    CrcOnce,          // page 0's first CRC is wrong
    CrcAlways,        // page 0's CRC is always wrong
    LateRequest,      // busy on page 1's first request: its "S" comes after the program stopped
                      // waiting, and bytes sent meanwhile are lost
};

struct BootOptions {
    BootDialect dialect = BootDialect::Packet;
    // The only type byte accepted; others are refused.
    std::uint8_t accepted_type = 110;
    // Bytes cross the line at this baud rate, 10 bits each, both ways; unset: at once.
    std::optional<std::uint32_t> wire_baud;
    BootFault fault = BootFault::None;
    // The faulty reply is the first one to the download (the first packet or page request).
    LineFaults line;
};

// "none", "silence", "nak-once", "bad-checksum-once", "status-fail", "crc-once", "crc-always",
// "late-s"; nothing for another word.
std::optional<BootFault> boot_fault_named(const std::string& name);

}  // namespace lumtar::sim
