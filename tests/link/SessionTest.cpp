/*
 * Tests the session layer against a SimLine joined to a simulated module. The module announces
 * itself, try_handshake answers with a fixed reply and reads four identity bytes, decode_identity
 * turns them into a model code and version, open_session then reads the descriptors that depend on
 * the model and reports them to the observer, and end_session closes with a pause. Each test hears
 * both line ends of the announcement where it hears one, and several check the exact bytes sent
 * and that nothing is left unread, which shows the reads happened in the right order.
 */
#include <string>

#include <gtest/gtest.h>

#include "link/Session.h"
#include "support/RecordingObserver.h"
#include "support/SimLine.h"

namespace lumtar {
namespace {

using test::RecordingObserver;
using test::SimLine;

// The exact bytes the handshake is expected to send back once it hears an announcement.
const std::string kReply = "AT+PCPROG\r\nOK\r\n";
// Modules end their announcement with a bare CR or with CR LF; every test that hears one takes both.
const char* const kAnnouncements[] = {"AT+PCPROG\r", "AT+PCPROG\r\n"};

// Takes the first four characters as they are, so the text must hold at least four.
RawIdentity raw(const char* text)
{
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
            static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
}

// The worker's waiting rounds: 100 ms, then one handshake attempt.
Handshake wait_for_module(SimLine& line, RawIdentity& identity)
{
    // At most 100 rounds of 100 ms; the first outcome other than no announcement ends the wait, so
    // NotHeard is returned too.
    for (int round = 0; round < 100; ++round) {
        line.io.pumped_wait(100);
        const Handshake outcome = try_handshake(line.io, identity);
        if (outcome != Handshake::NoAnnouncement)
            return outcome;
    }
    return Handshake::NoAnnouncement;
}

TEST(Session, IdentityDecoding)
{
    struct Case {
        const char* bytes;
        int code;
        const char* version;
        bool recognised;
    };
    // The second byte picks the model code and becomes the dot in the version; an unrecognised one
    // gives model 0 and keeps all four bytes as the version, and the bytes field always reads as
    // the version.
    const Case cases[] = {
        {"3#71", 2, "3.71", true}, {"2.50", 0, "2.50", true}, {"1*23", 1, "1.23", true},
        {"4&05", 3, "4.05", true}, {"3^10", 4, "3.10", true}, {"3@71", 5, "3.71", true},
        {"2%99", 6, "2.99", true}, {"3!71", 0, "3!71", false}, {"AT+P", 0, "AT+P", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ModuleIdentity identity = decode_identity(raw(c.bytes));
        EXPECT_EQ(identity.model_code, c.code);
        EXPECT_EQ(identity.version, c.version);
        EXPECT_EQ(identity.model_recognised, c.recognised);
        EXPECT_EQ(std::string(identity.bytes.begin(), identity.bytes.end()), c.version);
    }
}

TEST(Session, HandshakeAnswersTheAnnouncementAndReadsTheIdentityTwoSecondsLater)
{
    for (const char* announcement : kAnnouncements) {
        SCOPED_TRACE(::testing::PrintToString(std::string(announcement)));
        SimLine line;
        line.arrive(announcement, 0);
        RawIdentity identity{};
        EXPECT_EQ(try_handshake(line.io, identity), Handshake::Accepted);
        EXPECT_EQ(line.sent(), kReply);
        EXPECT_EQ(std::string(identity.begin(), identity.end()), "3#71");
        // The identity is read two seconds after the reply, so the handshake ends at 2010 ms of
        // virtual time.
        EXPECT_EQ(line.clock.now_ms(), 2010u);
    }
}

TEST(Session, HandshakeFindsTheAnnouncementAnywhereInTheLine)
{
    SimLine line;
    line.arrive("xAT+PCPROGyz\r", 0);  // cut to "xAT+PCPROG" by the line's capacity
    RawIdentity identity{};
    EXPECT_EQ(try_handshake(line.io, identity), Handshake::Accepted);
}

TEST(Session, HandshakeIgnoresOtherLinesAndSilence)
{
    SimLine line;
    RawIdentity identity{};
    // Silence and an announcement missing its last character both leave the handshake waiting, and
    // nothing is sent to the module.
    EXPECT_EQ(try_handshake(line.io, identity), Handshake::NoAnnouncement);
    line.arrive("AT+PCPRO\r", 0);
    EXPECT_EQ(try_handshake(line.io, identity), Handshake::NoAnnouncement);
    EXPECT_EQ(line.sent(), "");
}

TEST(Session, ModuleThatDoesNotHearTheReplyIsACableProblem)
{
    // One that keeps announcing, and one that falls silent after its announcement.
    sim::SimOptions announcing;
    announcing.deaf = true;
    announcing.announce_period_ms = 1000;
    sim::SimOptions silent = SimLine::quiet();
    silent.deaf = true;
    // Whether the deaf module keeps announcing or falls silent, the reply is sent and the
    // handshake reports NotHeard.
    for (const sim::SimOptions& base : {announcing, silent}) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(crlf ? "CR LF" : "CR");
            sim::SimOptions options = base;
            options.announce_crlf = crlf;
            SimLine line(options);
            line.arrive(kAnnouncements[crlf ? 1 : 0], 0);
            RawIdentity identity{};
            EXPECT_EQ(try_handshake(line.io, identity), Handshake::NotHeard);
            EXPECT_EQ(line.sent(), kReply);
        }
    }
}

// A module's setup and, after the comment, what opening it is expected to read.
struct OpeningCase {
    const char* name;
    int model;
    const char* version;
    bool expander, ps, psu;
    std::array<bool, 3> extensions;
    // Expected.
    bool ps_read, power_supply_read, too_old;
};

sim::SimOptions options_for(const OpeningCase& c)
{
    sim::SimOptions options;
    options.model = c.model;
    options.version = c.version;
    options.expander = c.expander;
    options.ps_variant = c.ps;
    options.power_supply_unit = c.psu;
    options.extensions = c.extensions;
    // A fixed trailer and phone firmware let each test see whether the opening read them, since
    // only some models do.
    options.extension_trailer = 0x5A;
    options.phone_firmware = "Q2403A 6.57";
    return options;
}

TEST(Session, OpeningReadsExactlyTheDescriptorsOfEachModel)
{
    // Whether the power supply is read depends on model and version: model 1 at 1.50 does not, at
    // 1.71 or 2.10 it does; model 5 at 2.90 is too old and reads no PS variant.
    const OpeningCase cases[] = {
        {"Vexa2.0", 0, "2.50", true, false, false, {}, false, false, false},
        {"Vexa3.0 old firmware", 1, "1.50", false, false, true, {}, false, false, false},
        {"Vexa3.0 minor above 6", 1, "1.71", false, false, true, {}, false, true, false},
        {"Vexa3.0 major 2", 1, "2.10", false, false, false, {}, false, true, false},
        {"Vexa4.0-PS with unit", 2, "3.71", true, true, true, {}, true, true, false},
        {"Vexa5.0", 3, "3.20", false, true, false, {}, true, true, false},
        {"Vexa4.0 GATE", 4, "3.05", false, false, false, {}, true, true, false},
        {"Vexa4.0+ all units", 5, "3.71", false, true, true, {true, true, true}, true, true, false},
        {"Vexa4.0+ keypad 2", 5, "3.00", false, false, false, {false, false, true}, true, true, false},
        {"Vexa4.0+ firmware 2", 5, "2.90", false, true, false, {true, false, false}, false, true, true},
        {"Vexa3.5", 6, "1.10", false, true, false, {}, true, true, false},
    };
    for (const bool crlf : {false, true})
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (crlf ? ", CR LF" : ", CR"));
        sim::SimOptions options = options_for(c);
        options.announce_crlf = crlf;
        SimLine line(options);
        RawIdentity identity{};
        ASSERT_EQ(wait_for_module(line, identity), Handshake::Accepted);
        RecordingObserver observer;
        const SessionInfo info = open_session(line.io, identity, observer);

        EXPECT_EQ(info.identity.model_code, c.model);
        EXPECT_EQ(info.identity.version, c.version);
        EXPECT_EQ(info.expander, c.expander);
        // The PS flag is only expected when the model reads it and the module has it.
        EXPECT_EQ(info.ps_variant, c.ps_read && c.ps);
        EXPECT_EQ(info.firmware_too_old, c.too_old);
        ASSERT_EQ(info.power_supply.has_value(), c.power_supply_read);
        if (info.power_supply) {
            EXPECT_EQ(info.power_supply->connected(), c.psu);
        }
        for (std::size_t unit = 0; unit < 3; ++unit)
            EXPECT_EQ(info.extensions[unit].present(), c.model == 5 && c.extensions[unit]) << unit;
        EXPECT_EQ(info.extension_trailer, c.model == 5 ? 0x5A : 0);
        EXPECT_EQ(info.phone_firmware, c.model == 0 ? "" : "Q2403A 6.57");
        // Nothing left unread and nothing asked beyond the opening: the read order matched.
        EXPECT_EQ(line.port.bytes_waiting(), 0u);
        // Only model 0 gets nothing after the reply; every other model is also sent one command
        // byte.
        EXPECT_EQ(line.sent(), c.model == 0 ? kReply : kReply + "#");
        ASSERT_EQ(observer.opened.size(), 1u);
        EXPECT_EQ(observer.opened[0].identity.model_code, c.model);
        EXPECT_EQ(observer.boxes.size(), c.too_old ? 1u : 0u);
    }
}

TEST(Session, OpeningTellsTheUserWhatWasFound)
{
    SimLine line(sim::SimOptions{});
    RawIdentity identity{};
    ASSERT_EQ(wait_for_module(line, identity), Handshake::Accepted);
    RecordingObserver observer;
    const SessionInfo info = open_session(line.io, identity, observer);

    ASSERT_EQ(observer.panel1.size(), 1u);
    // Panel 1 shows the model name and version; the phone firmware status comes only after the
    // observer hears of the opened session.
    EXPECT_EQ(observer.panel1[0], Message::key(140).then_text("Vexa4.0").then(164).then_text("3.71"));
    ASSERT_EQ(observer.statuses.size(), 2u);
    EXPECT_EQ(observer.statuses[0], Message::key(165));
    EXPECT_EQ(observer.statuses[1], Message::key(166).then_text("10.01.112"));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"status1:140", "status0:165", "opened", "status0:166"}));
    EXPECT_EQ(info.phone_firmware, "10.01.112");
}

TEST(Session, OldFirmwareWarningAndUnknownModel)
{
    sim::SimOptions old;
    old.model = 5;
    old.version = "2.40";
    sim::SimOptions unknown;
    // A model character the decoder does not know.
    unknown.model_character = '!';
    {
        SimLine line(old);
        RawIdentity identity{};
        ASSERT_EQ(wait_for_module(line, identity), Handshake::Accepted);
        RecordingObserver observer;
        open_session(line.io, identity, observer);
        ASSERT_EQ(observer.boxes.size(), 1u);
        EXPECT_EQ(observer.boxes[0].kind, BoxKind::Warning);
        EXPECT_EQ(observer.boxes[0].title, Message::key(381));
        // Model 5 at 2.40 gets one warning box.
        EXPECT_EQ(observer.boxes[0].text, Message::key(380));
    }
    {
        SimLine line(unknown);
        RawIdentity identity{};
        ASSERT_EQ(wait_for_module(line, identity), Handshake::Accepted);
        RecordingObserver observer;
        const SessionInfo info = open_session(line.io, identity, observer);
        EXPECT_FALSE(info.identity.model_recognised);
        EXPECT_EQ(info.identity.model_code, 0);
        // An unknown model is reported first on panel 0 and its raw bytes shown as the version.
        EXPECT_EQ(observer.statuses.at(0), Message::key(110));
        EXPECT_EQ(observer.panel1.at(0), Message::key(140).then_text("Vexa2.0PC").then(164).then_text("3!71"));
    }
}

TEST(Session, DescriptorThatDoesNotArriveDescribesNoUnit)
{
    SimLine line;
    line.arrive("AT+PCPROG\r", 0);
    RawIdentity identity{};
    ASSERT_EQ(try_handshake(line.io, identity), Handshake::Accepted);
    // The module sends its identity, then goes quiet before the power-supply descriptor.
    line.device->inspect([](sim::SimModule& m) {
        // Clears whatever the module still had to send, so only the four bytes that arrive next
        // are on the line.
        m.drop_available(UINT64_MAX);
        return 0;
    });
    line.arrive(std::string("\x00\x01" "12", 4), line.clock.now_ms());
    RecordingObserver observer;
    const SessionInfo info = open_session(line.io, identity, observer);
    // A descriptor that never arrives still gives a power supply value, reported as not connected.
    ASSERT_TRUE(info.power_supply.has_value());
    EXPECT_FALSE(info.power_supply->connected());
}

TEST(Session, EndTellsTheObserverAndPauses)
{
    SimLine line;
    RecordingObserver observer;
    end_session(line.io, observer);
    EXPECT_EQ(observer.events, std::vector<std::string>{"ended"});
    // Ending tells the observer once and waits 100 ms of virtual time.
    EXPECT_EQ(line.clock.now_ms(), 100u);
}

}  // namespace
}  // namespace lumtar
