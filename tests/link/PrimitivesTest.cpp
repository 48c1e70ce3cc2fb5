/*
 * Checks the timed read and write helpers of line.io on a SimLine whose clock is virtual, so each
 * wait can be checked to the millisecond. arrive() schedules bytes at a given time, and the cases
 * pin down the round length of each helper: 2 ms rounds for await_byte, 5 ms idle rounds for
 * read_exact, 10 ms rounds for await_either.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "support/SimLine.h"

namespace lumtar {
namespace {

using test::SimLine;

TEST(Primitives, PumpedWaitLetsTheDurationPass)
{
    SimLine line;
    // The wait returns the time that passed and moves the clock by all of it.
    EXPECT_EQ(line.io.pumped_wait(100), 100u);
    EXPECT_EQ(line.clock.now_ms(), 100u);
}

struct AwaitCase {
    const char* name;
    std::string bytes;
    std::uint64_t at_ms;
    std::uint32_t timeout_ms;
    bool found;
    std::size_t left_waiting;
};

TEST(Primitives, AwaitByte)
{
    // The time-out is halved into rounds of 2 ms: 300 ms gives 150 rounds, the last starting at
    // 298, so a byte arriving at 300 is missed and left waiting; 301 also gives 150 rounds.
    const AwaitCase cases[] = {
        {"other bytes are dropped on the way", "xyT", 0, 300, true, 0},
        {"bytes after the one expected stay", "TZ", 0, 300, true, 1},
        {"arrives in the last round", "T", 298, 300, true, 0},
        {"arrives after the last round", "T", 300, 300, false, 1},
        {"an odd time-out gives the same rounds", "T", 300, 301, false, 1},
        {"never arrives", "xx", 0, 300, false, 0},
    };
    for (const AwaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine line;
        line.arrive(c.bytes, c.at_ms);
        EXPECT_EQ(line.io.await_byte('T', c.timeout_ms), c.found);
        EXPECT_EQ(line.port.bytes_waiting(), c.left_waiting);
    }
}

TEST(Primitives, AwaitByteGivesUpAfterHalfTheTimeOutInRoundsOfTwoMilliseconds)
{
    SimLine line;
    EXPECT_FALSE(line.io.await_byte('T', 301));
    // 301 halves to 150 rounds of 2 ms, so the clock ends at 300, not 301.
    EXPECT_EQ(line.clock.now_ms(), 300u);
}

TEST(Primitives, ReadExactCountsIdleRoundsOfFiveMilliseconds)
{
    SimLine line;
    line.arrive("abc", 3);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(line.io.read_exact(buffer.data(), 4, 12));  // 12 / 5 = 2 idle rounds
    EXPECT_EQ(line.clock.now_ms(), 10u);
    // On failure the bytes that did come stay in the buffer.
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "abc");
}

TEST(Primitives, ReadExactEndsAsSoonAsAllBytesCame)
{
    SimLine line;
    line.arrive("abcd", 3);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_TRUE(line.io.read_exact(buffer.data(), 4, 6000));
    // The bytes arrived at 3 ms and the read ended at the first 5 ms round after them, not at the
    // time-out.
    EXPECT_EQ(line.clock.now_ms(), 5u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abcd");
}

TEST(Primitives, AwaitEither)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t at_ms;
        std::uint32_t timeout_ms;
        std::uint8_t result;
        std::uint64_t elapsed_ms;
    };
    // Rounds of 10 ms: a byte arriving at 25 is taken at 30; a stray byte costs one round, so the
    // expected byte comes at 20; 45 ms allows four rounds, ending at 40; 0 means neither byte
    // came.
    const Case cases[] = {
        {"first of the two", "O", 25, 1000, 'O', 30},
        {"second after a stray byte", "xE", 0, 1000, 'E', 20},
        {"nothing: time-out over ten", "", 0, 45, 0, 40},
        {"only strays", "xyz", 0, 30, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimLine line;
        line.arrive(c.bytes, c.at_ms);
        EXPECT_EQ(line.io.await_either(c.timeout_ms, 'O', 'E'), c.result);
        EXPECT_EQ(line.clock.now_ms(), c.elapsed_ms);
    }
}

TEST(Primitives, SendWritesTheCommandByte)
{
    SimLine line;
    line.io.send('t');
    line.io.send('#');
    // Each send writes one byte, in order, with no line end.
    EXPECT_EQ(line.sent(), "t#");
}

}  // namespace
}  // namespace lumtar
