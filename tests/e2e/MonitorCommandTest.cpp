/*
 * Runs the monitor command against the module simulator and checks how its poll lines and exit
 * code follow the session. monitor() puts the subcommand name in front of the given arguments. The
 * cases cover a fixed --count, a module that falls silent after two answers (with and without a
 * count), a port that disappears, a port that cannot be opened, and a module that never announces
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace {

using lumtar::test::CliRun;
using lumtar::test::SimProcess;

CliRun monitor(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{"monitor"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return lumtar::test::run_cli(all);
}

TEST(MonitorCommand, PrintsOneLinePerAnsweredPollThenEnds)
{
    SimProcess module(LUMTAR_SIM, {"--model", "2"});
    ASSERT_FALSE(module.device().empty());
    // --count 3 must stop the output at three poll lines, which the absence of a fourth confirms.
    const CliRun run = monitor({"--port", module.device(), "--count", "3", "--wait", "30"});
    const std::string output = run.output();
    EXPECT_EQ(run.exit_code, 0) << output;
    EXPECT_NE(output.find("Waiting for module ..."), std::string::npos) << output;
    EXPECT_NE(output.find("Connection established"), std::string::npos) << output;
    EXPECT_NE(run.out.find("poll 1: inputs "), std::string::npos) << output;
    EXPECT_NE(run.out.find("poll 3: inputs "), std::string::npos) << output;
    EXPECT_EQ(output.find("poll 4:"), std::string::npos) << output;
    EXPECT_NE(run.out.find("  [V]"), std::string::npos) << output;
}

TEST(MonitorCommand, EndsWithTheSessionOfASilentModule)
{
    SimProcess module(LUMTAR_SIM, {"--silent-after", "2"});
    ASSERT_FALSE(module.device().empty());
    // Without --count the command ends along with the silent module's session and still exits 0,
    // after two answered polls.
    const CliRun run = monitor({"--port", module.device(), "--wait", "30"});
    EXPECT_EQ(run.exit_code, 0) << run.output();
    EXPECT_NE(run.out.find("poll 2:"), std::string::npos) << run.output();
    EXPECT_EQ(run.output().find("poll 3:"), std::string::npos) << run.output();
}

// Asked for more polls than the session lasted: a lost session, told and failed.
TEST(MonitorCommand, SessionLostBeforeTheCountIsAFailure)
{
    SimProcess module(LUMTAR_SIM, {"--silent-after", "2"});
    ASSERT_FALSE(module.device().empty());
    // The same silent module becomes a failure once --count 5 asks for more polls than the two it
    // answers.
    const CliRun run = monitor({"--port", module.device(), "--count", "5", "--wait", "30"});
    EXPECT_EQ(run.exit_code, 1) << run.output();
    EXPECT_NE(run.out.find("poll 2:"), std::string::npos) << run.output();
    EXPECT_NE(run.err.find("Connection lost, try again"), std::string::npos) << run.output();
}

// Waiting for ever is for the module, not for a port that has gone: the command ends with the
// port's error.
TEST(MonitorCommand, PortThatGoesAwayEndsTheCommand)
{
    SimProcess module(LUMTAR_SIM, {"--disconnect-after", "3"});
    ASSERT_FALSE(module.device().empty());
    // Three polls are answered before the port goes, so poll 3 must appear on standard output and
    // the port error on standard error.
    const CliRun run = monitor({"--port", module.device(), "--wait", "0"});
    EXPECT_EQ(run.exit_code, 1) << run.output();
    EXPECT_NE(run.out.find("poll 3:"), std::string::npos) << run.output();
    EXPECT_NE(run.err.find("Serial port error"), std::string::npos) << run.output();
}

TEST(MonitorCommand, PortThatCannotBeOpened)
{
    const CliRun run = monitor({"--port", "/nonexistent/lumtar-port", "--wait", "1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Serial port error"), std::string::npos) << run.output();
}

TEST(MonitorCommand, GivesUpWhenNoModuleAnnouncesItself)
{
    // An announcement interval of 0 keeps the module from announcing itself, so the wait of 1 runs
    // out.
    SimProcess module(LUMTAR_SIM, {"--announce-ms", "0"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = monitor({"--port", module.device(), "--wait", "1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("No module found"), std::string::npos) << run.output();
}

}  // namespace
