#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/EventMemory.h"
#include "sim/SimModule.h"

namespace lumtar::sim {
namespace {

const std::string kReply = "AT+PCPROG\r\nOK\r\n";

// A module in session at 1000 ms with an event memory of the given records.
struct EventBench {
    EventBench(SimOptions options, std::size_t records)
        : module(options), memory(options, generated_events(options.model, records))
    {
        memory.attach(module);
        module.advance(0);
        module.drop_available(0);
        for (const char byte : kReply)
            module.receive(static_cast<std::uint8_t>(byte), 10);
        module.advance(1000);
        module.drop_available(1000);
    }

    // Everything that has come out by the given time, reading as it comes, one millisecond at
    // a time (as a program would).
    Bytes read_until(std::uint64_t from, std::uint64_t until)
    {
        Bytes out;
        for (std::uint64_t now = from; now <= until; ++now) {
            module.advance(now);
            while (const auto byte = module.take(now))
                out.push_back(*byte);
        }
        return out;
    }

    SimModule module;
    EventMemory memory;
};

// At a wire rate every byte takes 10 bits' time, the command byte in as well as the reply out.
TEST(EventMemory, WireRateTimesEveryByte)
{
    SimOptions options;
    options.wire_baud = 9600;
    EventBench bench(options, 100);
    bench.module.receive('v', 1000);
    // "E", "V", the count and 100 records: 1004 bytes of 1.0417 ms, after the command's own
    // byte and the turnaround.
    const Bytes early = bench.read_until(1000, 1000 + 2 + 2 + 1045);
    EXPECT_LT(early.size(), 1004u);
    EXPECT_GE(early.size(), 1000u);
    const Bytes rest = bench.read_until(1000 + 2 + 2 + 1046, 1000 + 1060);
    EXPECT_EQ(early.size() + rest.size(), 1004u);
}

// Without a wire rate a byte takes a millisecond; a log longer than the receive buffer comes
// whole to a program that keeps reading.
TEST(EventMemory, LongLogComesWholeToAReader)
{
    EventBench bench(SimOptions{}, 1000);
    bench.module.receive('v', 1000);
    const Bytes log = bench.read_until(1000, 1000 + 2 + 10'004);
    ASSERT_EQ(log.size(), 10'004u);
    EXPECT_EQ(Bytes(log.begin(), log.begin() + 4), (Bytes{'E', 'V', 0xE8, 0x03}));
    EXPECT_EQ(Bytes(log.begin() + 4, log.end()), bench.memory.records());
}

// The generated log covers every event code of its form.
TEST(EventMemory, GeneratedRecordsCoverEveryCode)
{
    const Bytes long_records = generated_events(2, 106);
    std::vector<bool> seen(106, false);
    for (std::size_t i = 0; i < 106; ++i)
        seen[long_records[i * 10 + 5]] = true;
    EXPECT_EQ(std::ranges::count(seen, false), 0);

    const Bytes short_records = generated_events(1, 63);
    std::vector<bool> short_seen(64, false);
    for (std::size_t i = 0; i < 63; ++i)
        short_seen[short_records[i * 5 + 1] & 0x3F] = true;
    EXPECT_EQ(std::ranges::count(short_seen, false), 1);  // code 0 ends a short log
    EXPECT_FALSE(short_seen[0]);
}

}  // namespace
}  // namespace lumtar::sim
