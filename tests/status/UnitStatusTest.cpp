/*
 * Checks the status decoders and readers against hand-made bytes. The decode_ tests call the pure
 * decoders on byte arrays and text. The read_ tests feed a ScriptedLine with the module's answer,
 * then check both the decoded status and how many bytes the reader left unread. That remainder
 * shows how far each reader takes the line.
 */
#include <gtest/gtest.h>

#include "ScriptedLine.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GsmStatus, OperatorText)
{
    // One operator line and the name it should give, where nullopt means the line yields no name
    // at all.
    struct Case {
        std::string_view line;
        std::optional<std::string> name;
    };
    // Worked cases: the name stops at the first '\r'. A 25-letter line keeps only its first 19
    // characters. A line holding the echo "AT+COPS?" gives no name, even with a character before
    // it. An empty line gives an empty name.
    const Case cases[] = {
        {"Plus", "Plus"},
        {std::string_view("Orange PL\rxx", 12), "Orange PL"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"},
        {"AT+COPS?", std::nullopt},
        {"xAT+COPS?\r", std::nullopt},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_operator(c.line), c.name) << c.line;
}

TEST(GsmStatus, NotLoggedInForgetsTheSignal)
{
    // The first byte is the logged-in flag and the second the signal; 0 in the first byte makes
    // the signal read as 0 whatever the second holds.
    const std::uint8_t logged[] = {1, 23};
    const std::uint8_t not_logged[] = {0, 23};
    EXPECT_EQ(decode_gsm_status(2, logged, "").signal, 23);
    EXPECT_TRUE(decode_gsm_status(2, logged, "").logged_in);
    EXPECT_EQ(decode_gsm_status(2, not_logged, "").signal, 0);
    EXPECT_FALSE(decode_gsm_status(2, not_logged, "").logged_in);
}

TEST(GsmStatus, ModelFiveTemperatureAndGprs)
{
    // Model 5 reads a longer head: the third byte is a signed temperature (0x16 is 22, 0xF6 is
    // -10), and the fourth sets gprs; 0x9C gives no temperature.
    const std::uint8_t no_sensor[] = {1, 10, 0x9C, 1};
    const std::uint8_t warm[] = {1, 10, 0x16, 0};
    const std::uint8_t frost[] = {1, 10, 0xF6, 0};
    EXPECT_FALSE(decode_gsm_status(5, no_sensor, "").has_temperature());
    EXPECT_TRUE(decode_gsm_status(5, no_sensor, "").gprs);
    EXPECT_EQ(decode_gsm_status(5, warm, "").temperature, 22);
    EXPECT_TRUE(decode_gsm_status(5, warm, "").has_temperature());
    EXPECT_FALSE(decode_gsm_status(5, warm, "").gprs);
    EXPECT_EQ(decode_gsm_status(5, frost, "").temperature, -10);
    // The same four bytes under model 2 give no extended part.
    EXPECT_FALSE(decode_gsm_status(2, warm, "").extended);
}

TEST(GsmStatus, ReaderTakesTheHeadAndOneLine)
{
    test::ScriptedLine two;
    two.feed(Bytes{1, 17});
    // The reader takes the two head bytes and the text through '\r'; "\nT" stays on the line for
    // whoever reads next.
    two.feed("Plus\r\nT");
    const GsmStatus status = read_gsm_status(two.io, 2);
    EXPECT_EQ(status.signal, 17);
    EXPECT_EQ(status.operator_name, "Plus");
    EXPECT_EQ(std::string(two.input.begin(), two.input.end()), "\nT");

    test::ScriptedLine five;
    // Model 5 takes four head bytes before the operator line.
    five.feed(Bytes{1, 17, 0x16, 1});
    five.feed("Orange\r");
    const GsmStatus extended = read_gsm_status(five.io, 5);
    EXPECT_EQ(extended.temperature, 22);
    EXPECT_EQ(extended.operator_name, "Orange");
}

TEST(PowerSupplyStatus, MissingOnlyFromTheFourthMissInARow)
{
    using Link = PowerSupplyStatus::Link;
    PowerSupplyMonitor monitor;
    // Four misses in a row give Missing. A single answer gives Active and starts the count again,
    // so polls 7 to 9 are Unchanged once more and poll 10 is Missing.
    const bool polls[] = {false, false, false, false, false, true, false, false, false, false};
    const Link shown[] = {Link::Unchanged, Link::Unchanged, Link::Unchanged, Link::Missing, Link::Missing,
                          Link::Active,    Link::Unchanged, Link::Unchanged, Link::Unchanged, Link::Missing};
    for (std::size_t i = 0; i < std::size(polls); ++i)
        EXPECT_EQ(monitor.update(polls[i]), shown[i]) << "poll " << i + 1;
}

TEST(PowerSupplyStatus, Flags)
{
    test::ScriptedLine line;
    // Five bytes fed; the reader consumes four and leaves one, as the last check shows.
    line.feed(Bytes{1, 0x2E, 0x41, 0xA3, 0x77});
    const PowerSupplyStatus status = read_power_supply_status(line.io);
    EXPECT_TRUE(status.present());
    EXPECT_EQ(status.ac_time(), "1h");  // state bits 0-1 = 2
    EXPECT_TRUE(status.battery_off());
    EXPECT_TRUE(status.battery_test_off());
    EXPECT_FALSE(status.output1_on());
    EXPECT_TRUE(status.output2_on());
    EXPECT_TRUE(status.failure(0));
    EXPECT_FALSE(status.failure(1));
    EXPECT_TRUE(status.failure(6));
    EXPECT_FALSE(status.failure(7));
    EXPECT_TRUE(status.pilot_a());
    EXPECT_FALSE(status.pilot_b());
    EXPECT_TRUE(status.battery_alarm());
    EXPECT_EQ(status.user_pilot(), 3);
    EXPECT_EQ(line.input.size(), 1u);
}

TEST(CameraStatus, WaitsThenReadsVisionAndMotion)
{
    test::ScriptedLine line;
    // Three bytes fed; the reader takes two, and the expectations fit 0x05 bit by bit for vision
    // and 0x08 for motion, bit 0 being channel 1.
    line.feed(Bytes{0x05, 0x08, 0x77});
    const CameraStatus status = read_camera_status(line.io);
    // The scripted clock proves the reader waits at least 150 ms before it reads.
    EXPECT_GE(line.clock.now_ms(), 150u);
    EXPECT_TRUE(status.present());
    const bool vision[] = {true, false, true, false};
    const bool motion[] = {false, false, false, true};
    for (int channel = 1; channel <= 4; ++channel) {
        EXPECT_EQ(status.vision_active(channel), vision[channel - 1]) << channel;
        EXPECT_EQ(status.motion_active(channel), motion[channel - 1]) << channel;
    }
    EXPECT_EQ(line.input.size(), 1u);
}

TEST(CameraStatus, AbsentUnit)
{
    test::ScriptedLine absent;
    // Both bytes 0xFF mean no camera, and so does a line with nothing on it.
    absent.feed(Bytes{0xFF, 0xFF});
    EXPECT_FALSE(read_camera_status(absent.io).present());
    test::ScriptedLine silent;
    EXPECT_FALSE(read_camera_status(silent.io).present());
}

TEST(KeypadStatus, TwoRecordsLittleEndian)
{
    test::ScriptedLine line;
    // Two leading bytes, then two records of nine bytes each, then a byte that must stay unread.
    line.feed(Bytes{1, 0,
                    0x5C, 0x12, 0xFF, 0xFF, 0xB0, 0x04, 1, 0xFB, 9,  // display 1
                    1, 2, 3, 4, 5, 6, 7, 8, 9,                         // display 2, not answering
                    0x42});
    const KeypadStatus status = read_keypad_status(line.io);
    const KeypadRecord& one = status.displays[0];
    EXPECT_TRUE(one.answered);
    // Little-endian pairs: 0x5C, 0x12 is 0x125C, which is 4700; 0xB0, 0x04 is 1200; 0xFB read
    // signed is -5.
    EXPECT_EQ(one.loop1_ohms, 4700);
    EXPECT_EQ(one.loop2_ohms, 65535);
    EXPECT_EQ(one.supply_centivolts, 1200);
    EXPECT_TRUE(one.tamper_open);
    EXPECT_EQ(one.temperature, -5);
    // A display that does not answer still has its nine bytes decoded, so loop1 is 0x0201 from the
    // bytes 1, 2.
    EXPECT_FALSE(status.displays[1].answered);
    EXPECT_EQ(status.displays[1].loop1_ohms, 0x0201);
    // The reader consumed exactly 20 bytes, so only 0x42 remains.
    ASSERT_EQ(line.input.size(), 1u);
    EXPECT_EQ(line.input.front(), 0x42);
}

}  // namespace
}  // namespace lumtar
