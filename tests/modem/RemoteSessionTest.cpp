/*
 * Runs the operations of a whole session over an established data call: reading and writing
 * configuration, reading events, direct commands, refusals, hang-up and a silent remote. CallRig
 * extends ModemRig with simulated event memory and direct-command replies on the same module, and
 * installs those operations beside the modem ones. Each test calls call() first, which dials and
 * then resets the observer record and the sent-bytes mark. What the tests inspect is therefore
 * only what happened over the call, and commands() strips the remote poll from that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ModemRig.h"
#include "base/MessageKeys.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ModuleIdentification.h"
#include "events/EventLog.h"
#include "events/EventOperations.h"
#include "events/EventSink.h"
#include "sim/DirectReplies.h"
#include "sim/EventMemory.h"
#include "status/DirectCommands.h"
#include "transfer/ConfigOperations.h"
#include "transfer/PlainConfigurationHost.h"

namespace lumtar::modem_test {
namespace {

using namespace ids;

// Keeps a copy of every event log the read operation delivers, so a test can count reads and
// compare bytes.
struct CountingEventSink final : EventSink {
    std::vector<EventLog> logs;
    void events_read(const EventLog& log) override { logs.push_back(log); }
};

bool has(const std::vector<int>& keys, int key)
{
    return std::ranges::count(keys, key) > 0;
}

// The operations of a whole session over a call: configuration, events, direct commands.
struct CallRig : ModemRig {
    CallRig()
        : events(model(2), sim::generated_events(2, 5)), direct(sim::DirectSetup{}),
          host(ConfigImage(), CodePage::standard())
    {
        // Both simulations attach to the one module, so it answers event and direct commands
        // alongside the modem.
        events.attach(module);
        direct.attach(module);
        install_configuration_operations(worker, host, CodePage::standard());
        install_event_operations(worker, event_sink);
        install_direct_commands(worker, observer.status_sink());
    }

    // Dials, adopts the remote module into the image and forgets what was said so far.
    void call()
    {
        open_session();
        dial();
        ASSERT_TRUE(worker.data_call_mode());
        // The image is copied out, the remote module from the session is adopted into it, and the
        // image is put back, so later configuration operations see the remote module.
        ConfigImage image = host.image();
        adopt_module(image, worker.session());
        host.set_image(image);
        // Resetting the record and the mark here hides the dial from every later check.
        static_cast<ObserverRecord&>(observer) = ObserverRecord{};
        sent_before = module.received().size();
    }

    sim::EventMemory events;
    sim::DirectCommands direct;
    PlainConfigurationHost host;
    CountingEventSink event_sink;
};

// What travels over the call, with the remote poll ("ti") left out.
std::string commands(const std::string& sent)
{
    std::string out = sent;
    // The search restarts from the start after each erase, so pairs formed by joining neighbours
    // go too: "ttii" ends empty.
    for (std::size_t at; (at = out.find("ti")) != std::string::npos;)
        out.erase(at, 2);
    return out;
}

TEST(RemoteSession, ConfigurationReadTakesTheSecondByteAndNoPassword)
{
    CallRig rig;
    rig.call();
    rig.run(op::kReadConfig);

    // A remote read sends "re" alone, with no password exchange before it.
    EXPECT_EQ(commands(rig.sent()), "re");
    EXPECT_EQ(rig.host.spreads(), 1);
    EXPECT_TRUE(has(rig.observer.log_keys(), kRemoteRead));
    EXPECT_TRUE(rig.observer.boxes.empty());
    EXPECT_EQ(rig.worker.current_operation(), op::kRemoteIdle);
}

TEST(RemoteSession, ConfigurationWriteEndsWithTheChecksumExchange)
{
    CallRig rig;
    rig.call();
    rig.run(op::kWriteConfig);

    // Only the first two characters are compared because the checksum exchange follows the write
    // command.
    EXPECT_EQ(commands(rig.sent()).substr(0, 2), "wr");
    EXPECT_EQ(rig.memory.writes(), 1u);
    EXPECT_EQ(rig.host.confirmed_writes(), 1);
    const std::vector<int> log = rig.observer.log_keys();
    EXPECT_TRUE(has(log, kRemoteWrite));
    EXPECT_TRUE(has(log, kSavedBox));
    EXPECT_TRUE(rig.worker.data_call_mode());
}

TEST(RemoteSession, EventReadAndOutputSwitching)
{
    CallRig rig;
    rig.call();
    rig.run(op::kReadEvents);
    ASSERT_TRUE(queue_outputs(rig.worker, 0x05));
    EXPECT_TRUE(rig.worker.run_until_idle(100));

    // The event read command, then the output command followed by its raw mask byte 0x05.
    EXPECT_EQ(commands(rig.sent()), std::string("ve") + "sk\x05");
    ASSERT_EQ(rig.event_sink.logs.size(), 1u);
    EXPECT_EQ(rig.event_sink.logs[0].bytes, rig.events.records());
    EXPECT_EQ(rig.direct.outputs(), std::vector<std::uint8_t>{0x05});
    EXPECT_TRUE(has(rig.observer.log_keys(), kRemoteEventsRead));
}

// The commands that need the module at the cable's end say so and queue nothing.
TEST(RemoteSession, LocalCommandsAreRefused)
{
    CallRig rig;
    rig.call();
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        {"erase events", [&] { return queue_event_erase(rig.worker, rig.observer); }},
        {"set time", [&] { return queue_set_time(rig.worker, rig.observer); }},
        {"set PIN", [&] { return queue_set_pin(rig.worker, rig.observer); }},
        {"send SMS", [&] { return queue_send_sms(rig.worker, rig.observer, "hello"); }},
    };
    for (const auto& [name, command] : refused) {
        SCOPED_TRACE(name);
        // Cleared for each command, so the single kNotAvailable status belongs to this command.
        rig.observer.statuses.clear();
        EXPECT_FALSE(command());
        EXPECT_EQ(rig.observer.status_keys(), std::vector<int>{kNotAvailable});
        EXPECT_TRUE(rig.worker.queue().empty());
    }
}

TEST(RemoteSession, HangUpEscapesTheModemAndEndsTheSession)
{
    CallRig rig;
    rig.call();
    rig.worker.enqueue(op::kRemoteDisconnect);
    // The first step is the poll that picks up the request and the second runs it.
    rig.worker.step();  // the remote poll takes the request
    rig.worker.step();  // the hang-up

    EXPECT_EQ(rig.observer.log_keys(), std::vector<int>{kDisconnectModem});
    EXPECT_FALSE(rig.worker.data_call_mode());
    EXPECT_FALSE(rig.worker.session_continues());
    EXPECT_EQ(rig.modem.escapes(), 1u);
    EXPECT_EQ(rig.sink.calls.back(), "ended");
    rig.worker.finish_session();
    // The hang-up already released the call, so ending the session must not escape a second time.
    EXPECT_EQ(rig.modem.escapes(), 1u) << "the session end escapes only a call still standing";
}

// Five unanswered remote polls end the session; the call is let go of on the way out.
TEST(RemoteSession, SilentRemoteModuleLosesTheCall)
{
    CallRig rig;
    rig.call();
    // A do-nothing 't' handler leaves every remote poll unanswered.
    rig.module.on_command('t', [](std::uint64_t) {});
    // Capped at 10 steps, so a session that never ends fails the assertion instead of looping.
    for (int i = 0; i < 10 && rig.worker.session_continues(); ++i)
        rig.worker.step();
    ASSERT_FALSE(rig.worker.session_continues());
    rig.worker.finish_session();

    // One read error per unanswered poll up to kSilenceLimit, then the connection-lost line.
    const std::vector<int> read_errors(Komunikacja::kSilenceLimit, kRemoteReadError);
    std::vector<int> expected = read_errors;
    expected.push_back(kConnectionLost);
    EXPECT_EQ(rig.observer.log_keys(), expected);
    EXPECT_EQ(rig.modem.escapes(), 1u);
    EXPECT_FALSE(rig.worker.data_call_mode());
}

}  // namespace
}  // namespace lumtar::modem_test
