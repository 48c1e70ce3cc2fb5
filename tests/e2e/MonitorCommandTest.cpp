#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/SimProcess.h"

namespace {

using lumtar::test::SimProcess;

struct CliRun {
    int exit_code = -1;
    std::string out;
};

CliRun run_cli(const std::string& arguments)
{
    CliRun run;
    FILE* pipe = ::popen((std::string(LUMTAR_CLI) + " --lang 2 " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(MonitorCommand, PrintsOneLinePerAnsweredPollThenEnds)
{
    SimProcess module(LUMTAR_SIM, {"--model", "2"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --count 3 --wait 30");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("Waiting for module ..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Connection established"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("poll 1: inputs "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("poll 3: inputs "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("poll 4:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  [V]"), std::string::npos) << run.out;
}

TEST(MonitorCommand, EndsWithTheSessionOfASilentModule)
{
    SimProcess module(LUMTAR_SIM, {"--silent-after", "2"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --wait 30");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("poll 2:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("poll 3:"), std::string::npos) << run.out;
}

TEST(MonitorCommand, PortThatCannotBeOpened)
{
    const CliRun run = run_cli("monitor --port /nonexistent/lumtar-port --wait 1");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("Serial port error"), std::string::npos) << run.out;
}

TEST(MonitorCommand, GivesUpWhenNoModuleAnnouncesItself)
{
    SimProcess module(LUMTAR_SIM, {"--announce-ms", "0"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --wait 1");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("No module found"), std::string::npos) << run.out;
}

}  // namespace
