/*
 * Checks the info command against the module simulator on pseudo-terminals, through both its JSON
 * and its plain-text output. info() builds the command line with --port and --wait and appends any
 * extra options after them. The model test starts one simulator and one CLI run per case, each on
 * its own thread. It then collects the futures in case order and checks every JSON field against
 * the case's expectations, along with the simulator's exit status. The second test runs three
 * simulators in the background while checking an unopenable port on the main thread, then checks
 * each result.
 */
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

using test::CliRun;
using test::SimProcess;

// wait becomes the --wait value. The default of 20 leaves room for the announcement and handshake,
// while the failure cases pass shorter values so they end sooner.
CliRun info(const std::string& device, std::vector<std::string> extra = {}, const char* wait = "20")
{
    std::vector<std::string> arguments{"info", "--port", device, "--wait", wait};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return test::run_cli(arguments);
}

// One row per simulator setup. extensions holds the expected presence of the three extension units
// and is empty for every other model. phone is the expected phone_firmware string, which is empty
// for code 0.
struct ModelCase {
    int code;
    std::vector<std::string> sim_options;
    const char* model;
    const char* version;
    bool ps_variant;
    bool expander;
    bool power_supply_reported;
    bool power_supply_connected;
    std::vector<bool> extensions;  // model 5 only
    const char* phone;
};

// sim_exit starts at -1, so an outcome whose simulator was never stopped cannot pass the check for
// 0.
struct Outcome {
    CliRun run;
    int sim_exit = -1;
};

// Every model code on its own pseudo-terminal, all at once: each run waits for an
// announcement and the 2-second handshake, so running them side by side keeps this short.
TEST(InfoCommand, ReadsEveryModelOverAPseudoTerminal)
{
    const std::vector<ModelCase> cases = {
        {0, {"--model", "0", "--version", "2.50", "--expander"}, "Vexa2.0PC", "2.50", false, true, false, false, {}, ""},
        {1, {"--model", "1", "--version", "1.50"}, "Vexa3.0", "1.50", false, false, false, false, {}, "10.01.112"},
        {2, {"--model", "2", "--ps", "--psu", "--phone-fw", "MC55 REV 03.04"}, "Vexa4.0", "3.71", true, false, true, true, {}, "MC55 REV 03.04"},
        {3, {"--model", "3", "--version", "3.20"}, "Vexa5.0", "3.20", false, false, true, false, {}, "10.01.112"},
        {4, {"--model", "4", "--ps"}, "Vexa4.0Gate", "3.71", true, false, true, false, {}, "10.01.112"},
        {5, {"--model", "5", "--psu", "--ext-module", "--keypad2"}, "Vexa4.0+", "3.71", false, false, true, true, {true, false, true}, "10.01.112"},
        {6, {"--model", "6", "--version", "1.10", "--expander"}, "Vexa3.5", "1.10", false, true, true, false, {}, "10.01.112"},
        // Announced with CR LF: the LF must not be taken for the identity's first byte.
        {2, {"--model", "2", "--ps", "--psu", "--crlf"}, "Vexa4.0", "3.71", true, false, true, true, {}, "10.01.112"},
        {5, {"--model", "5", "--ext-module", "--crlf"}, "Vexa4.0+", "3.71", false, false, true, false, {true, false, false}, "10.01.112"},
    };
    std::vector<std::future<Outcome>> runs;
    for (const ModelCase& c : cases)
        runs.push_back(std::async(std::launch::async, [&c] {
            SimProcess sim(LUMTAR_SIM, c.sim_options);
            Outcome outcome{info(sim.device(), {"--json"})};
            // stop() returns the simulator's exit code, which is later required to be 0.
            outcome.sim_exit = sim.stop();
            return outcome;
        }));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ModelCase& c = cases[i];
        SCOPED_TRACE(std::string(c.model) + " " + ::testing::PrintToString(c.sim_options));
        // get() blocks until that case's thread has finished and rethrows anything thrown inside
        // it.
        const Outcome outcome = runs[i].get();
        ASSERT_EQ(outcome.run.exit_code, 0) << outcome.run.err;
        EXPECT_EQ(outcome.sim_exit, 0);
        const nlohmann::json json = nlohmann::json::parse(outcome.run.out);
        EXPECT_EQ(json["model_code"], c.code);
        EXPECT_EQ(json["model"], c.model);
        EXPECT_EQ(json["model_recognised"], true);
        EXPECT_EQ(json["version"], c.version);
        EXPECT_EQ(json["ps_variant"], c.ps_variant);
        EXPECT_EQ(json["expander"], c.expander);
        EXPECT_EQ(json["phone_firmware"], c.phone);
        // power_supply is null when it is not reported; its connected flag is compared only when
        // it is present.
        ASSERT_EQ(!json["power_supply"].is_null(), c.power_supply_reported);
        if (c.power_supply_reported) {
            EXPECT_EQ(json["power_supply"]["connected"], c.power_supply_connected);
        }
        // Only model code 5 must carry an extensions array, and it must always hold three units.
        if (c.code == 5) {
            ASSERT_EQ(json["extensions"].size(), 3u);
            for (std::size_t unit = 0; unit < 3; ++unit)
                EXPECT_EQ(json["extensions"][unit]["present"], c.extensions[unit]) << unit;
        } else {
            EXPECT_TRUE(json["extensions"].is_null());
        }
        // The waiting notice goes to standard error even with --json, so standard output stays
        // parseable as JSON.
        EXPECT_NE(outcome.run.err.find("Waiting for module ..."), std::string::npos);
    }
}

TEST(InfoCommand, PlainTextSummaryAndFailures)
{
    auto text = std::async(std::launch::async, [] {
        SimProcess sim(LUMTAR_SIM, {"--model", "5", "--version", "2.90", "--keypad1"});
        return info(sim.device());
    });
    // --deaf must yield the cable-communication error within a wait of 3, and an announcement
    // interval of 0 must yield no module within a wait of 1.
    auto deaf = std::async(std::launch::async, [] {
        SimProcess sim(LUMTAR_SIM, {"--deaf"});
        return info(sim.device(), {}, "3");
    });
    auto silent = std::async(std::launch::async, [] {
        SimProcess sim(LUMTAR_SIM, {"--announce-ms", "0"});
        return info(sim.device(), {}, "1");
    });

    // The unopenable port is run on this thread while the three simulators run in the background.
    const CliRun missing = info("/dev/lumtar-no-such-port");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("Serial port error \nType:Port jest już otwarty - /dev/lumtar-no-such-port: "), std::string::npos) << missing.err;

    const CliRun summary = text.get();
    EXPECT_EQ(summary.exit_code, 0) << summary.err;
    for (const char* expected : {"Waiting for module ...", "Information: ", "Model: Vexa4.0+ (code 5)",
                                 "Firmware version: 2.90", "Extension keypad display 1: present"})
        EXPECT_NE(summary.out.find(expected), std::string::npos) << expected << "\n" << summary.out;

    const CliRun cable = deaf.get();
    EXPECT_EQ(cable.exit_code, 1);
    EXPECT_NE(cable.err.find("Problem with the cable communication"), std::string::npos) << cable.err;

    const CliRun nobody = silent.get();
    EXPECT_EQ(nobody.exit_code, 1);
    EXPECT_NE(nobody.err.find("No module found, try again"), std::string::npos) << nobody.err;
}

}  // namespace
}  // namespace lumtar
