/*
 * Builds the byte-level waits from a port and a clock. Each wait polls bytes_waiting and read_byte
 * in fixed rounds with a sleep between them, so a time-out becomes a round count by integer
 * division.
 */
#include "link/Primitives.h"

namespace lumtar {

std::uint64_t Primitives::pumped_wait(std::uint32_t ms)
{
    const std::uint64_t start = clock_.now_ms();
    clock_.sleep_ms(ms);
    return clock_.now_ms() - start;
}

bool Primitives::await_byte(std::uint8_t expected, std::uint32_t timeout_ms)
{
    // A time-out of 1000 ms gives 500 rounds, and one of 1 ms gives none, returning false without
    // looking at the port. Each round reads at most one byte.
    for (std::uint32_t round = 0; round < timeout_ms / 2; ++round) {
        if (port_.bytes_waiting() > 0 && port_.read_byte() == expected)
            return true;
        pumped_wait(2);
    }
    return false;
}

bool Primitives::read_exact(std::uint8_t* buffer, std::size_t count, std::uint32_t timeout_ms)
{
    // Rounds that read a byte do not count, so a steady stream of bytes can outlast the time-out;
    // 500 ms allows 100 idle rounds.
    const std::uint32_t idle_limit = timeout_ms / 5;
    std::uint32_t idle_rounds = 0;
    std::size_t received = 0;
    while (received < count && idle_rounds < idle_limit) {
        if (port_.bytes_waiting() > 0) {
            // A read that yields nothing neither stores a byte nor counts as idle.
            if (const auto byte = port_.read_byte())
                buffer[received++] = *byte;
        } else {
            pumped_wait(5);
            ++idle_rounds;
        }
    }
    return received == count;
}

std::uint8_t Primitives::await_either(std::uint32_t timeout_ms, std::uint8_t a, std::uint8_t b)
{
    for (std::uint32_t round = 0; round < timeout_ms / 10; ++round) {
        // The wait comes before the first check, so a byte already waiting is read only after 10
        // ms.
        pumped_wait(10);
        if (port_.bytes_waiting() == 0)
            continue;
        const auto byte = port_.read_byte();
        if (byte == a || byte == b)
            return *byte;
    }
    // A return of 0 means neither byte came before the rounds ran out.
    return 0;
}

void Primitives::send(std::uint8_t command)
{
    port_.write_byte(command);
}

}  // namespace lumtar
