/*
 * Drives SimModule by hand through ModuleBench, feeding bytes at chosen millisecond times and
 * collecting whatever is due by a later time. Bench adds open_session: it takes the announcement
 * at 0, answers it at 10 and drains the opening bytes by 200, so later steps start in a session.
 * The tests cover announcing until answered, opening bytes per option set, reply lengths per
 * model, unit and phone replies, session end and idle time-out, silence or disconnection after a
 * number of polls, garbage before acknowledgements, line timing and commands registered at run
 * time.
 */
#include <string>

#include <gtest/gtest.h>

#include "sim/ModuleBench.h"

namespace lumtar::sim {
namespace {

// The bench with the program's reply to the first announcement heard.
struct Bench : ModuleBench {
    using ModuleBench::ModuleBench;

    void open_session()
    {
        // Collecting at 0 takes the first announcement out, so it cannot show up in a later
        // collect.
        collect(0);
        send(kProgramReply, 10);
        collect(200);
    }
};

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += static_cast<char>(v);
    return out;
}

TEST(SimModule, AnnouncesUntilAnswered)
{
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "CR");
        const std::string announcement = crlf ? "AT+PCPROG\r\n" : "AT+PCPROG\r";
        SimOptions options;
        options.announce_period_ms = 1000;
        options.announce_crlf = crlf;
        Bench bench(options);
        // Only the announcement due at 0 comes by 50; nothing more comes before the next period at
        // 1000.
        EXPECT_EQ(bench.collect(50), announcement);
        EXPECT_EQ(bench.collect(999), "");
        EXPECT_EQ(bench.collect(1050), announcement);
        // Noise before the reply is skipped, and the state changes as the bytes are received, with
        // no advance.
        bench.send("xx" + kProgramReply, 1100);
        EXPECT_EQ(bench.module.state(), SimModule::State::Session);
        bench.collect(1500);
        // After answering, the module announces no more, here through 5000.
        EXPECT_EQ(bench.collect(5000), "");
    }
}

TEST(SimModule, DeafModuleKeepsAnnouncing)
{
    SimOptions options;
    options.deaf = true;
    options.announce_period_ms = 1000;
    Bench bench(options);
    bench.collect(50);
    bench.send(kProgramReply, 60);
    // The reply is ignored: the announcements at 1000 and 2000 both arrive by 2500.
    EXPECT_EQ(bench.collect(2500), "AT+PCPROG\r" "AT+PCPROG\r");
    EXPECT_EQ(bench.module.state(), SimModule::State::Announcing);
}

TEST(SimModule, OpeningBytesFollowTheModelAndFirmware)
{
    struct Case {
        const char* name;
        SimOptions options;
        std::string expected;
    };
    SimOptions vexa20;
    vexa20.model = 0;
    vexa20.version = "2.50";
    vexa20.expander = true;
    SimOptions vexa30_old;
    vexa30_old.model = 1;
    vexa30_old.version = "1.60";
    SimOptions vexa40ps;
    vexa40ps.ps_variant = true;
    vexa40ps.power_supply_unit = true;
    SimOptions vexa40plus;
    vexa40plus.model = 5;
    vexa40plus.extensions = {true, false, true};
    vexa40plus.extension_trailer = 7;
    SimOptions vexa40plus_old = vexa40plus;
    vexa40plus_old.version = "2.90";
    // Pieces shared by the two extension cases, which differ only in their first five bytes.
    const std::string no_unit = " " + std::string(10, '\0');
    const std::string extensions = bytes({'1', '2', '1', '0', 1, '2', '0', '1', '1', 0, '2', '0', '1', '1', 1, 7});
    const Case cases[] = {
        {"identity and expander only", vexa20, bytes({'2', '.', '5', '0', 1})},
        {"no power-supply descriptor before 1.7", vexa30_old, bytes({'1', '*', '6', '0', 0})},
        {"PS byte and unit", vexa40ps, bytes({'3', '#', '7', '1', 0, 1, '1', '2', '1', '0', 1, 2, 30, 0, 3, 0, 0})},
        {"extensions and trailer", vexa40plus, bytes({'3', '@', '7', '1', 0, 0}) + no_unit + extensions},
        {"no PS byte on old firmware", vexa40plus_old, bytes({'2', '@', '9', '0', 0}) + no_unit + extensions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(c.options);
        // Only the announcement comes before the reply; the opening bytes follow it.
        EXPECT_EQ(bench.collect(50), "AT+PCPROG\r");
        bench.send(kProgramReply, 60);
        EXPECT_EQ(bench.collect(500), c.expected);
    }
}

TEST(SimModule, StatusMessageLengthFollowsTheModel)
{
    // Indexed by model number. Each poll reply is 'T' plus this many bytes, so model 3 gives 13
    // bytes.
    const std::size_t lengths[] = {1, 2, 10, 12, 10, 14, 10};
    for (int model = 0; model <= 6; ++model) {
        SCOPED_TRACE(model);
        SimOptions options;
        options.model = model;
        Bench bench(options);
        bench.open_session();
        const std::string reply = bench.ask("t");
        ASSERT_EQ(reply.size(), 1 + lengths[model]);
        EXPECT_EQ(reply[0], 'T');
    }
}

TEST(SimModule, UnitAndPhoneReplies)
{
    SimOptions options;
    options.model = 5;
    options.power_supply_unit = true;
    options.extensions = {false, true, false};
    options.phone_firmware = "ABC";
    Bench bench(options);
    bench.open_session();

    const std::string gsm = bench.ask("p");
    EXPECT_EQ(gsm.substr(0, 1), "P");
    EXPECT_EQ(gsm.substr(5), "Plus GSM\r");  // 4 status bytes on model 5
    EXPECT_EQ(bench.ask("h").size(), 5u);
    // The options hold no extra unit data, so the reply is the letter and two 0xFF bytes.
    EXPECT_EQ(bench.ask("%"), bytes({'%', 0xFF, 0xFF}));
    const std::string keypads = bench.ask("?");
    ASSERT_EQ(keypads.size(), 21u);
    EXPECT_EQ(keypads.substr(0, 3), bytes({'?', 1, 0}));
    // The phone firmware text is padded with zero bytes to 20 after the '#'.
    EXPECT_EQ(bench.ask("#"), "#ABC" + std::string(17, '\0'));
    // An unregistered command gets no reply at all.
    EXPECT_EQ(bench.ask("Z"), "");
}

TEST(SimModule, NoPowerSupplyUnitNoAnswer)
{
    Bench bench;
    bench.open_session();
    EXPECT_EQ(bench.ask("h"), "");
    // No unit means "h" goes unanswered while "p" still gets 12 bytes: 1, 2 and 9.
    EXPECT_EQ(bench.ask("p").size(), 1u + 2 + 9);
}

TEST(SimModule, EndOfSessionThenAnnouncingAgain)
{
    SimOptions options;
    options.announce_period_ms = 1000;
    options.restart_pause_ms = 3000;
    Bench bench(options);
    bench.open_session();
    // "e" pauses the module at once, and the pause ignores polls.
    bench.send("e", 1000);
    EXPECT_EQ(bench.module.state(), SimModule::State::Paused);
    EXPECT_EQ(bench.ask("t"), "");
    // The 3000 ms pause from 1000 lasts until 4000, so nothing comes by 3999 and an announcement
    // comes by 4100.
    EXPECT_EQ(bench.collect(3999), "");
    EXPECT_EQ(bench.collect(4100), "AT+PCPROG\r");
}

TEST(SimModule, SessionWithoutTrafficEnds)
{
    SimOptions options;
    options.session_idle_timeout_ms = 20000;
    Bench bench(options);
    bench.open_session();
    bench.send("t", 1000);
    bench.collect(21000);
    // The last traffic was at 1000, and with a 20000 ms limit the session still holds at exactly
    // 21000.
    EXPECT_EQ(bench.module.state(), SimModule::State::Session);
    EXPECT_EQ(bench.collect(21200), "AT+PCPROG\r");
    EXPECT_EQ(bench.module.state(), SimModule::State::Announcing);
}

TEST(SimModule, FallsSilentAfterItsPolls)
{
    SimOptions options;
    options.silent_after = 2;
    Bench bench(options);
    bench.open_session();
    EXPECT_FALSE(bench.ask("t").empty());
    EXPECT_FALSE(bench.ask("t").empty());
    // After two answered polls every later command, poll or not, goes unanswered for good, and the
    // state is Mute.
    EXPECT_EQ(bench.ask("t"), "");
    EXPECT_EQ(bench.ask("#"), "");
    EXPECT_EQ(bench.collect(100000), "");
    EXPECT_EQ(bench.module.state(), SimModule::State::Mute);
}

TEST(SimModule, DisconnectsAfterItsPolls)
{
    SimOptions options;
    options.disconnect_after = 1;
    Bench bench(options);
    bench.open_session();
    // With 1, the first poll is answered; the second gets nothing and drops the line.
    EXPECT_FALSE(bench.ask("t").empty());
    EXPECT_FALSE(bench.module.disconnected());
    EXPECT_EQ(bench.ask("t"), "");
    EXPECT_TRUE(bench.module.disconnected());
}

TEST(SimModule, GarbageComesOnlyBeforeAcknowledgements)
{
    SimOptions options;
    options.garbage = true;
    Bench bench(options);
    bench.open_session();
    for (int poll = 0; poll < 6; ++poll) {
        const std::string reply = bench.ask("t");
        const std::size_t ack = reply.find('T');
        ASSERT_NE(ack, std::string::npos);
        EXPECT_GE(ack, 1u);
        // After the garbage comes the acknowledgement 'T' and ten more bytes, as in an undisturbed
        // poll.
        EXPECT_EQ(reply.size() - ack, 11u);
        // The garbage holds no acknowledgement letter, so find('T') is sure to land on the real
        // acknowledgement.
        for (std::size_t i = 0; i < ack; ++i)
            EXPECT_EQ(std::string("TPH%?#").find(reply[i]), std::string::npos);
    }
}

TEST(SimModule, AcknowledgementsTakeLineTime)
{
    Bench bench;
    bench.open_session();
    bench.send("t", 1000);
    bench.module.advance(1000);
    // At 1000 nothing is out. The first byte is due after the turnaround plus one byte time, and
    // all 11 after the turnaround plus 11.
    EXPECT_EQ(bench.module.available(1000), 0u);
    EXPECT_EQ(bench.module.next_event_ms(), 1000 + SimModule::kTurnaroundMs + SimModule::kByteMs);
    EXPECT_EQ(bench.module.available(1000 + SimModule::kTurnaroundMs + 11 * SimModule::kByteMs), 11u);
}

TEST(SimModule, NewCommandsAndArguments)
{
    Bench bench;
    bench.open_session();
    bench.module.on_command('g', [&](std::uint64_t now) {
        bench.module.acknowledge('G', {}, now);
        // The next two bytes are taken as arguments, not commands, and their sum comes back: 2 + 3
        // gives 5.
        bench.module.expect(2, [&](const Bytes& arguments, std::uint64_t at) {
            bench.module.send({static_cast<std::uint8_t>(arguments[0] + arguments[1])}, at);
        });
    });
    EXPECT_EQ(bench.ask("g"), "G");
    EXPECT_EQ(bench.ask(bytes({2, 3})), bytes({5}));
    // After the arguments, "t" is a command again and gets its usual 11 bytes.
    EXPECT_EQ(bench.ask("t").size(), 11u);  // back to commands
}

}  // namespace
}  // namespace lumtar::sim
