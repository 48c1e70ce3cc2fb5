/*
 * Drives the dialling operation of a data call end to end, against a simulated module that turns
 * into a modem, and checks what it logged, how the worker ended up and what went over the port.
 * The table test builds a fresh ModemRig for each case. It scripts the modem through a setup
 * callback and can script the sink through a prepare callback before the session opens and the
 * dial runs. The other tests each check one path: the PIN and bearer commands, the waiting gauge,
 * the single code attempt, the self-describing model, cancelling, and a module that never enters
 * modem mode.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModemRig.h"
#include "base/MessageKeys.h"

namespace lumtar::modem_test {
namespace {

using namespace ids;
using Keys = std::vector<int>;

// A literal log line (a model name, an empty line) has no key.
constexpr int kLiteral = -1;

// Concatenates key lists in argument order, so expected logs can be built from the shared prefixes
// below; an empty part adds nothing.
Keys joined(std::initializer_list<Keys> parts)
{
    Keys out;
    for (const Keys& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Log prefix of every case that got as far as the password check on the remote module; later
// failures append their own key after it.
const Keys kReached = {kDialling, kRemoteConnectionPresent, kVerifyPassword};
const Keys kFeatures = {kFeaturesInclude, kFeatureSave, kFeatureRead, kFeatureEvents, kFeatureStatus};
// Full log of a successful call to the default model 2 module: reached, passwords accepted, module
// type, then the feature lines.
const Keys kVexa40 = joined({kReached, {kPasswordsConnected, kModuleTypeVexa40}, kFeatures});

// One row of the outcome table. The defaults describe the plain success path: one dial command,
// model 2, no sink scripting and the right code kCode. `connected` decides the expected final
// operation, the escape count and the last sink call.
struct DialCase {
    const char* name;
    std::function<void(sim::ModemSetup&)> setup;
    Keys log;
    bool connected;
    std::uint32_t dials = 1;
    int model = 2;
    std::function<void(ModemRig&)> prepare = {};
    std::string code = kCode;
};

TEST(ModemDialogue, Outcomes)
{
    const auto none = [](sim::ModemSetup&) {};
    // One "not answering" line per dial when every dial gets ERROR and the sink answers Retry each
    // time.
    const Keys ten_errors(10, kModemNotAnswering);
    // "PIN asked and none given" expects 0 dials because it stops before ATD. "ERROR to the dial,
    // then Retry" scripts one Retry, so the second dial connects (2 dials). With error_dials 99
    // and ten scripted Retries, the ten dials all fail and end with kDialStepsExhausted. For
    // "model 6", a literal model name is logged instead of a key.
    const std::vector<DialCase> cases = {
        {"no PIN request", none, kVexa40, true},
        {"PIN request", [](sim::ModemSetup& s) { s.sim_asks_pin = true; }, kVexa40, true, 1, 2,
         [](ModemRig& rig) { rig.sink.pin = "1234"; }},
        {"PIN asked and none given", [](sim::ModemSetup& s) { s.sim_asks_pin = true; }, {kSimPinNotGiven}, false, 0},
        {"CONNECT arriving with the echo", [](sim::ModemSetup& s) { s.rounds = 0; }, kVexa40, true},
        {"BUSY", [](sim::ModemSetup& s) { s.outcome = "busy"; }, {kDialling, kConnectionError}, false},
        {"BUSY with the echo", [](sim::ModemSetup& s) { s.outcome = "busy", s.rounds = 0; },
         {kDialling, kConnectionError}, false},
        {"NO CARRIER", [](sim::ModemSetup& s) { s.outcome = "no-carrier"; }, {kDialling, kConnectionError}, false},
        {"ERROR while waiting", [](sim::ModemSetup& s) { s.outcome = "error"; }, {kDialling, kConnectionError}, false},
        {"ERROR to the dial, then Retry", [](sim::ModemSetup& s) { s.error_dials = 1; },
         joined({{kModemNotAnswering}, kVexa40}), true, 2, 2,
         [](ModemRig& rig) { rig.sink.dial_answers = {true}; }},
        {"ERROR to the dial, then Cancel", [](sim::ModemSetup& s) { s.error_dials = 1; }, {kModemNotAnswering},
         false},
        {"ERROR to every dial", [](sim::ModemSetup& s) { s.error_dials = 99; },
         joined({ten_errors, {kDialStepsExhausted}}), false, 10, 2,
         [](ModemRig& rig) { rig.sink.dial_answers = std::deque<bool>(10, true); }},
        {"silence for 50 rounds", [](sim::ModemSetup& s) { s.outcome = "silence"; },
         {kDialling, kTargetNotReceiving}, false},
        {"no R", [](sim::ModemSetup& s) { s.no_prompt = true; }, joined({kReached, {kTargetNotReceiving}}), false},
        {"wrong code", none, joined({kReached, {kRemotePasswordMismatch}}), false, 1, 2, {}, "ABCD"},
        {"verdict missing", [](sim::ModemSetup& s) { s.no_verdict = true; }, joined({kReached, {kConnectionError}}),
         false},
        {"model byte missing", [](sim::ModemSetup& s) { s.no_model_byte = true; },
         joined({kReached, {kConnectionError}}), false},
        {"verdict neither O nor E", [](sim::ModemSetup& s) { s.verdict = 'X'; },
         joined({kReached, {kConnectionError}}), false},
        {"model byte 5", [](sim::ModemSetup& s) { s.model_byte = 5; },
         joined({kReached, {kPasswordsConnected, kVexa40PlusUnsupported}}), false},
        {"model 3", none, joined({kReached, {kPasswordsConnected, kModuleTypeVexa50}, kFeatures}), true, 1, 3},
        {"model 6", none, joined({kReached, {kPasswordsConnected, kLiteral}, kFeatures}), true, 1, 6},
        {"unknown model byte", [](sim::ModemSetup& s) { s.model_byte = 77; },
         joined({kReached, {kPasswordsConnected, kUnknownModuleVersion}, kFeatures}), true},
    };
    // SCOPED_TRACE names the failing case, since all rows share one test.
    for (const DialCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ModemSetup setup;
        c.setup(setup);
        ModemRig rig(setup, model(c.model));
        // Runs before the session opens, so scripted sink answers (PIN, Retry answers) are in
        // place before the dial asks for them.
        if (c.prepare)
            c.prepare(rig);
        rig.open_session();
        rig.dial(c.code);

        EXPECT_EQ(rig.observer.log_keys(), c.log);
        EXPECT_EQ(rig.worker.data_call_mode(), c.connected);
        // Success leaves the worker on the remote poll; failure returns it to local idle.
        EXPECT_EQ(rig.worker.current_operation(), c.connected ? op::kRemoteIdle : op::kIdle);
        EXPECT_EQ(rig.modem.dials(), c.dials);
        // A failed call escapes the modem once, and a connected one is left in data mode.
        EXPECT_EQ(rig.modem.escapes(), c.connected ? 0u : 1u);
        EXPECT_EQ(rig.sink.calls.back(), c.connected ? "established" : "ended");
        EXPECT_FALSE(rig.call->connecting());
        // Even on a wrong code the code goes out at most once.
        EXPECT_LE(rig.modem.code_attempts(), 1u);
        // Cases that fail before the carrier wait never show the gauge; when it was shown, its
        // last state must be hidden.
        if (!rig.observer.gauge_shown.empty()) {
            EXPECT_FALSE(rig.observer.gauge_shown.back());
        }
    }
}

TEST(ModemDialogue, PinGoesOutAsAQuotedStringThenTheBearer)
{
    sim::ModemSetup setup;
    setup.sim_asks_pin = true;
    ModemRig rig(setup);
    rig.sink.pin = "1234";
    rig.open_session();
    rig.dial();

    EXPECT_EQ(rig.modem.last_pin(), "\"1234\"");
    // PIN, bearer setting and dial must go out in this order, each ended by a carriage return.
    EXPECT_NE(rig.sent().find("AT+CPIN=\"1234\"\rAT+CBST=7,0,1\rATD600100200\r"), std::string::npos);
    EXPECT_EQ(std::ranges::count(rig.sink.calls, "pin"), 1);
}

TEST(ModemDialogue, NoPinRequestSkipsPinAndBearer)
{
    ModemRig rig;
    rig.open_session();
    rig.dial();

    // The idle poll that took the request comes first.
    EXPECT_EQ(rig.sent(), "tmAT+CPIN?\rATD600100200\r482C");
    // Without a PIN request the sink is never asked for a PIN, and no CPIN= or CBST command is
    // sent.
    EXPECT_EQ(std::ranges::count(rig.sink.calls, "pin"), 0);
}

TEST(ModemDialogue, GaugeCountsTheRoundsBeforeTheCarrier)
{
    sim::ModemSetup setup;
    setup.rounds = 10;
    ModemRig rig(setup);
    rig.open_session();
    rig.dial();

    EXPECT_TRUE(rig.worker.data_call_mode());
    // Ten rounds before CONNECT give one gauge value per round, rising by 2: round 0 shows 0 and
    // round 9 shows 18.
    EXPECT_EQ(rig.observer.gauges, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
}

TEST(ModemDialogue, SilenceRunsTheGaugeToTheEnd)
{
    sim::ModemSetup setup;
    setup.outcome = "silence";
    ModemRig rig(setup);
    rig.open_session();
    rig.dial();

    // Fifty silent rounds at 2 per round give the values 0, 2, …, 100, which is 51 values.
    EXPECT_EQ(rig.observer.gauges.size(), 51u);
    EXPECT_EQ(rig.observer.gauges.back(), 100);
}

TEST(ModemDialogue, WrongCodeIsSentExactlyOnce)
{
    ModemRig rig;
    rig.open_session();
    rig.dial("ABCD");

    const std::string sent = rig.sent();
    EXPECT_EQ(rig.modem.code_attempts(), 1u);
    EXPECT_NE(sent.find("ABCD"), std::string::npos);
    // The first and last occurrences coincide only if the code appears once.
    EXPECT_EQ(sent.find("ABCD"), sent.rfind("ABCD"));
}

// The model byte 100 stands for a Vexa4.0+ that describes itself: model 5, and a log line
// for each unit present only.
TEST(ModemDialogue, RemoteDescriptorOfModelByte100)
{
    // A model 5 module with extension 1 and a power supply present, so the descriptor reports
    // exactly those units.
    sim::SimOptions options = model(5);
    options.extensions[1] = true;
    options.power_supply_unit = true;
    ModemRig rig({}, options);
    rig.open_session();
    rig.dial();

    const Keys descriptor = {kSoftwareVersion, kDunarPresent, kKeypad1Present, kGsmLevel, kGprsEnabled};
    EXPECT_EQ(rig.observer.log_keys(),
              joined({kReached, {kPasswordsConnected, kLiteral, kLiteral}, descriptor, {kLiteral}, kFeatures}));
    // Log indexes: 0–2 are the reached prefix, 3 is passwords connected, 4 is the model name, 6 is
    // the software version and 9 is the GSM level.
    EXPECT_EQ(rig.observer.log.at(4), Message::text("Vexa4.0+"));
    EXPECT_EQ(rig.observer.log.at(6), Message::key(kSoftwareVersion).then_text("3.71"));
    EXPECT_EQ(rig.observer.log.at(9), Message::key(kGsmLevel).then_text("21"));
    ASSERT_TRUE(rig.sink.remote);
    EXPECT_EQ(rig.sink.remote->identity.model_code, 5);
    EXPECT_EQ(rig.worker.session().identity.model_code, 5);
    EXPECT_TRUE(rig.worker.session().power_supply.has_value());
    EXPECT_TRUE(rig.worker.session().extensions[1].present());
    EXPECT_FALSE(rig.worker.session().extensions[0].present());
}

TEST(ModemDialogue, CancelWhileWaitingEndsAtTheNextRound)
{
    sim::ModemSetup setup;
    setup.outcome = "silence";
    ModemRig rig(setup);
    // Cancel is requested as soon as dialling starts. The wait notices it at its next round, so
    // only the gauge value 0 appears, the modem is escaped and the flag is cleared afterwards.
    rig.sink.on_dialling = [&rig] { rig.call->request_cancel(); };
    rig.open_session();
    rig.dial();

    EXPECT_EQ(rig.observer.log_keys(), Keys{kDialling});
    EXPECT_EQ(rig.observer.gauges, std::vector<int>{0});
    EXPECT_EQ(rig.modem.escapes(), 1u);
    EXPECT_FALSE(rig.call->cancel_requested());
    EXPECT_FALSE(rig.worker.data_call_mode());
}

TEST(ModemDialogue, LocalModuleNotEnteringModemMode)
{
    ModemRig rig;
    // A do-nothing 'm' handler keeps the module from becoming a modem, so the failure shows only
    // as a status, the log stays empty and no AT command is sent.
    rig.module.on_command('m', [](std::uint64_t) {});
    rig.open_session();
    rig.dial();

    EXPECT_EQ(rig.observer.status_keys(), Keys{kModuleNotAnswering});
    EXPECT_TRUE(rig.observer.log.empty());
    EXPECT_EQ(rig.sent().find("AT"), std::string::npos);
}

}  // namespace
}  // namespace lumtar::modem_test
