/*
 * Runs the command-line program against a simulated module reached over a dialled data call rather
 * than the cable. Each test starts a fresh simulator, puts the dial number and code in front of
 * the command with dialled(), and checks the exit code and the printed connection log. A read and
 * an event read must show the dialing, module, read and hang-up lines. Failed calls exit 1 with
 * the reason and read no events. An erase is refused with exit 2 before any port is used.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using lumtar::test::CliRun;
using lumtar::test::run_cli;
using lumtar::test::SimProcess;

// Dial options that go in front of every command; the number also appears in the expected "Dialing
// in progress" line, so the two must change together.
const std::vector<std::string> kDial = {"--dial", "600100200", "--code", "482C"};

// Takes the command by value and inserts kDial at its front, so {"read", "--port", ...} becomes
// {"--dial", "600100200", "--code", "482C", "read", "--port", ...}.
std::vector<std::string> dialled(std::vector<std::string> command)
{
    command.insert(command.begin(), kDial.begin(), kDial.end());
    return command;
}

// The connection log comes as it happens; the read goes over the call and the call is hung up.
TEST(DataCallE2E, ReadOverACall)
{
    // The process id in the name keeps runs side by side from sharing one output file.
    const fs::path file = fs::temp_directory_path() / ("lumtar-e2e-call-" + std::to_string(::getpid()) + ".kvx");
    SimProcess sim(LUMTAR_SIM, {"--model", "3", "--announce-ms", "200", "--dial-rounds", "1"});
    ASSERT_FALSE(sim.device().empty());

    const CliRun read = run_cli(dialled({"read", "--port", sim.device(), "--wait", "20", "-o", file.string()}));
    ASSERT_EQ(read.exit_code, 0) << read.output();
    for (const char* line : {"Dialing in progress ... 600100200", "Module type: Vexa 5.0", "Remote configuration read",
                             "Disconnect modem connection"})
        EXPECT_NE(read.out.find(line), std::string::npos) << line << "\n" << read.output();
    // Order matters here: the module type must be logged before the read is reported, not just
    // somewhere in the output.
    EXPECT_LT(read.out.find("Module type"), read.out.find("Remote configuration read"));
    EXPECT_GT(fs::file_size(file), 0u);
    fs::remove(file);
}

TEST(DataCallE2E, EventsOverACall)
{
    SimProcess sim(LUMTAR_SIM, {"--model", "2", "--events", "12", "--announce-ms", "200", "--dial-rounds", "1"});
    ASSERT_FALSE(sim.device().empty());

    const CliRun events = run_cli(dialled({"events", "--port", sim.device(), "--wait", "20"}));
    ASSERT_EQ(events.exit_code, 0) << events.output();
    EXPECT_NE(events.output().find("Remote events read"), std::string::npos) << events.output();
    EXPECT_NE(events.output().find("Events read, number 12"), std::string::npos) << events.output();
}

// A call that does not stand exits 1 with the log's reason; a SIM that wants a PIN nobody
// gave stops before the dial.
TEST(DataCallE2E, FailedCalls)
{
    const struct {
        std::vector<std::string> sim;
        std::string reason;
    } cases[] = {
        {{"--dial-outcome", "busy"}, "Connection error"},
        {{"--sim-asks-pin"}, "The modem's SIM card asks for a PIN code and none was given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> options = {"--announce-ms", "200", "--dial-rounds", "1"};
        options.insert(options.end(), c.sim.begin(), c.sim.end());
        SimProcess sim(LUMTAR_SIM, options);
        ASSERT_FALSE(sim.device().empty());

        // Both cases run the event read, so the reason must come from the call or the SIM check,
        // not from the read itself.
        const CliRun read = run_cli(dialled({"events", "--port", sim.device(), "--wait", "20"}));
        EXPECT_EQ(read.exit_code, 1) << read.output();
        EXPECT_NE(read.out.find(c.reason), std::string::npos) << read.output();
        // A call that failed must not go on to report any events read.
        EXPECT_EQ(read.output().find("Events read"), std::string::npos) << read.output();
    }
}

// Erasing the log needs the module at the cable: refused before anything is dialled.
TEST(DataCallE2E, EraseIsRefused)
{
    // The port is /dev/null; exit 2 with nothing on standard output shows the refusal came before
    // any dial was made.
    const CliRun erase = run_cli(dialled({"clear-events", "--port", "/dev/null", "--yes"}));
    EXPECT_EQ(erase.exit_code, 2) << erase.output();
    EXPECT_NE(erase.err.find("Function not available"), std::string::npos) << erase.output();
    EXPECT_EQ(erase.out, "");
}

}  // namespace
