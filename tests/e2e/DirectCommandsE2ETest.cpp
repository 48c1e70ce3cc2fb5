/*
 * Checks the direct module commands (time, PIN, SMS, outputs, code reset, picture) and the live
 * status, each run against its own simulator started by against(). Case tables pair simulator
 * options with a command, the expected exit code and a status text that must appear in the output.
 * A failure exits 1 and a bad argument exits 2. The picture test also checks that the file is
 * written only after a complete transfer and holds a whole JPEG. The status tests read the text
 * snapshots and parse the JSON ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace {

using lumtar::test::CliRun;
using lumtar::test::SimProcess;
namespace fs = std::filesystem;

// Starts a fresh simulator with "--announce-ms 300" plus the given options, appends "--port
// <device> --wait 30" to the arguments and runs the command line; the simulator ends with this
// call. EXPECT is used because a function that returns a value cannot use ASSERT, so the run still
// goes ahead if the device is empty.
CliRun against(const std::vector<std::string>& sim_options, std::vector<std::string> arguments)
{
    // A module that announces itself often keeps the many short sessions short.
    std::vector<std::string> options{"--announce-ms", "300"};
    // The caller's options come after the announce interval.
    options.insert(options.end(), sim_options.begin(), sim_options.end());
    SimProcess module(LUMTAR_SIM, options);
    EXPECT_FALSE(module.device().empty());
    for (const std::string& option : {std::string("--port"), module.device(), std::string("--wait"), std::string("30")})
        arguments.push_back(option);
    return lumtar::test::run_cli(arguments);
}

// Each command against a module that answers, and against one that does not or refuses: the
// status text of the outcome, and exit 1 for a failure.
TEST(DirectCommandsE2E, OutcomesOfEachCommand)
{
    struct Case {
        std::vector<std::string> sim;
        std::vector<std::string> command;
        int exit_code;
        std::string text;
    };
    // Rows with simulator faults expect exit 1 and the failure text. The last row gets exit 1
    // without any fault: with no answer, nothing is erased.
    const Case cases[] = {
        {{}, {"set-time", "--time", "2010-03-05 14:07:09"}, 0, "Time set"},
        {{"--no-command-ack"}, {"set-time"}, 1, "Module is not answering....."},
        {{}, {"pin"}, 0, "PIN code correct or not required"},
        {{"--pin-result", "0"}, {"pin"}, 1, "PIN code incorrect"},
        {{"--sms-delay", "500"}, {"sms", "Test"}, 0, "Sms sent"},
        {{"--sms-result", "E", "--sms-delay", "500"}, {"sms", "Test"}, 1, "Error sending SMS"},
        {{}, {"outputs", "O1", "OUT8"}, 0, "Connection established"},
        {{}, {"outputs", "O2", "--ring"}, 0, "Connection established"},
        {{}, {"restart-codes", "--yes"}, 0, "Deleted codes, master code: 3826"},
        {{"--no-command-ack"}, {"restart-codes", "--yes"}, 1, "The problem with resetting codes"},
        {{}, {"restart-codes"}, 1, "Are you sure you erase the codes?"},  // no answer on standard input: No
    };
    for (const Case& c : cases) {
        const CliRun run = against(c.sim, c.command);
        // The command name in the message shows which row failed, since the loop has no
        // SCOPED_TRACE.
        EXPECT_EQ(run.exit_code, c.exit_code) << c.command[0] << "\n" << run.output();
        EXPECT_NE(run.output().find(c.text), std::string::npos) << c.command[0] << "\n" << run.output();
    }
}

TEST(DirectCommandsE2E, BadTimeIsBadUsage)
{
    // Month 13 is out of range, so the time is rejected and the run ends with the bad-usage exit
    // code 2; the /dev/null port is never used for a module session.
    const CliRun run = lumtar::test::run_cli({"set-time", "--port", "/dev/null", "--time", "2010-13-05 14:07:09"});
    EXPECT_EQ(run.exit_code, 2) << run.output();
}

TEST(DirectCommandsE2E, PictureIsWrittenOnlyWhenComplete)
{
    struct Case {
        std::vector<std::string> sim;
        int exit_code;
        std::string text;
    };
    // A normal picture, a picture with a declared size of 60000 bytes that fails with exit 1, and
    // a module that does not acknowledge.
    const Case cases[] = {
        {{"--model", "5", "--ext-module"}, 0, "Picture pic.jpg saved"},
        {{"--model", "5", "--ext-module", "--picture-size", "60000"}, 1, "Pic reading, size:60000 bytes"},
        {{"--model", "5", "--ext-module", "--no-command-ack"}, 1, "No answer"},
    };
    const fs::path file = fs::temp_directory_path() / ("lumtar-picture-" + std::to_string(::getpid()) + ".jpg");
    for (const Case& c : cases) {
        // Removed before each row so that fs::exists reflects only this row's run.
        fs::remove(file);
        const CliRun run = against(c.sim, {"picture", "3", "-o", file.string()});
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output();
        EXPECT_NE(run.output().find(c.text), std::string::npos) << run.output();
        // The file must exist exactly when the run exits 0, so a failed transfer leaves no partial
        // picture behind.
        EXPECT_EQ(fs::exists(file), c.exit_code == 0) << run.output();
    }
    // The picture as it came: a JPEG from its start-of-image to its end-of-image marker.
    const CliRun run = against({"--model", "5", "--ext-module"}, {"picture", "1", "-o", file.string()});
    ASSERT_EQ(run.exit_code, 0) << run.output();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // At least four bytes, so the two-byte start and end markers cannot overlap.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    fs::remove(file);
}

TEST(StatusCommandE2E, SnapshotsAsTheOnlinePageShowsThem)
{
    // Two polls of a model 5 with power supply unit and keypad. The text must carry both poll
    // headers, the online-page fields and the embedded JSON pieces, and no third poll.
    const CliRun text = against({"--model", "5", "--psu", "--keypad1"}, {"status", "--count", "2"});
    ASSERT_EQ(text.exit_code, 0) << text.output();
    for (const char* expected : {"poll 1\n", "poll 2\n", "Status: Logged to network", "Net: Plus GSM", "Temp.: 22",
                                 "  [V]", "AC supply: Active", "in10=", "\"dunar_connect\":\"Active\"",
                                 "\"values\":[\"4."})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.output();
    // --count 2 must stop the polling after the second snapshot.
    EXPECT_EQ(text.out.find("poll 3"), std::string::npos) << text.output();

    const CliRun json = against({"--model", "2"}, {"status", "--json"});
    ASSERT_EQ(json.exit_code, 0) << json.output();
    // With --json and no --count, standard output is a single JSON snapshot. A model 2 without
    // --psu has eight inputs and no power_supply key.
    const auto snapshot = nlohmann::json::parse(json.out);
    EXPECT_EQ(snapshot["poll"], 1);
    EXPECT_EQ(snapshot["logged_in"], true);
    EXPECT_EQ(snapshot["online"]["Net"], "Plus GSM");
    EXPECT_EQ(snapshot["inputs"].size(), 8u);
    EXPECT_FALSE(snapshot.contains("power_supply"));
}

// The power-supply unit that stops reporting is shown missing from its fourth missed poll on.
TEST(StatusCommandE2E, PowerSupplyUnitMissingFromTheFourthMiss)
{
    // Six polls, one JSON snapshot per line, read in order; the simulator stops reporting the unit
    // after the value 3.
    const CliRun run = against({"--model", "2", "--psu", "--psu-absent-after", "3"}, {"status", "--count", "6", "--json"});
    ASSERT_EQ(run.exit_code, 0) << run.output();
    std::vector<std::string> shown;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        shown.push_back(nlohmann::json::parse(line)["power_supply"]["dunar_connect"]);
    // The whole sequence is compared, so a change shown one poll early or late fails.
    const std::vector<std::string> expected{"Active", "Active", "Active", "Active", "Missing", "Missing"};
    EXPECT_EQ(shown, expected) << run.output();
}

}  // namespace
