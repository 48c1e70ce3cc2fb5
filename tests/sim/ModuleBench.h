#pragma once

#include <cstdint>
#include <string>

#include "sim/SimModule.h"

namespace lumtar::sim {

inline const std::string kProgramReply = "AT+PCPROG\r\nOK\r\n";

// Drives a module by hand: bytes in at a time, everything due by a time out.
struct ModuleBench {
    explicit ModuleBench(SimOptions options = {}) : module(std::move(options)) {}

    void send(const std::string& bytes, std::uint64_t at)
    {
        now = at;
        for (const char byte : bytes)
            module.receive(static_cast<std::uint8_t>(byte), at);
    }
    std::string collect(std::uint64_t until)
    {
        now = until;
        module.advance(until);
        std::string out;
        while (const auto byte = module.take(until))
            out += static_cast<char>(*byte);
        return out;
    }
    // Sends a command and returns the reply, wait_ms later.
    std::string ask(const std::string& command, std::uint64_t wait_ms = 100)
    {
        send(command, now);
        return collect(now + wait_ms);
    }

    SimModule module;
    std::uint64_t now = 0;
};

}  // namespace lumtar::sim
