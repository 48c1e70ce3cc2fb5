/*
 * Checks the set command, which edits fields of a configuration file made by the new command, and
 * checks its messages in two languages. Each test starts from a fresh file made in SetUp. set()
 * puts the subcommand and file path before the assignments, and show() returns the listing after
 * requiring that it succeeded. The tests check that values are normalised and that derived fields
 * follow them. They also check that any refused assignment leaves the file byte for byte
 * unchanged, and that list entries and errors follow the chosen language.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CliRun.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::run_cli;

std::vector<char> file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SetCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder_);
        const CliRun made = run_cli({"new", "Vexa401", "-o", file_.string()});
        // An ASSERT failing in SetUp keeps the test body from running when the file could not be
        // made.
        ASSERT_EQ(made.exit_code, 0) << made.output();
    }
    void TearDown() override { fs::remove_all(folder_); }

    CliRun set(std::vector<std::string> assignments) const
    {
        assignments.insert(assignments.begin(), {"set", file_.string()});
        return run_cli(assignments);
    }

    std::string show() const
    {
        const CliRun shown = run_cli({"show", file_.string()});
        EXPECT_EQ(shown.exit_code, 0) << shown.output();
        return shown.out;
    }

    const fs::path folder_ = fs::temp_directory_path() / ("lumtar-e2e-set-" + std::to_string(::getpid()));
    const fs::path file_ = folder_ / "site.kvx";
};

TEST_F(SetCommand, ChangesFieldsThroughTheEditorRules)
{
    // The spaces and dash must be stripped from the number, leaving 12 characters stored as its
    // length, and address_type 145 must be listed. DELAYED must be stored as entry 4, and
    // test_length must become 11, the length of "Weekly test".
    const CliRun run = set({"phones[1].number=+48 601-234-567", "options.test_interval=12",
                            "extended_inputs[2].type=DELAYED", "test_text=Weekly test"});
    ASSERT_EQ(run.exit_code, 0) << run.output();
    const std::string listing = show();
    for (const char* line : {"phones[1].number = \"+48601234567\"\n", "phones[1].length = 12\n",
                             "phones[1].address_type = 145\n", "options.test_interval = 12\n",
                             "extended_inputs[2].type = 4\n", "test_text = \"Weekly test\"\n",
                             "options.test_length = 11\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
}

struct Refusal {
    std::vector<std::string> assignments;
    int exit_code;
    const char* message;
};

TEST_F(SetCommand, RefusalsLeaveTheFileAsItWas)
{
    // Two cases pair a valid assignment with a bad one, so a refusal must discard the whole
    // command and not only the bad field. A malformed argument exits with code 2 and a bad value
    // with code 1.
    const std::vector<Refusal> cases = {
        {{"options.test_interval=100"}, 1, "options.test_interval=100: value out of range, allowed: 1-99"},
        {{"options.test_hour=5", "nosuch=1"}, 1, "Unknown field name: nosuch"},
        {{"extended_inputs[1].polarity=ON"}, 1, "not an entry of the list: NO, NC, EOL, 2EOL/NC, 2EOL/NO, off"},
        {{"phones[1].digits=00"}, 1, "set instead: phones[1].number"},
        {{"options.test_hour=5", "oops"}, 2, "Expected NAME=VALUE: oops"},
    };
    // One snapshot serves every case, since no case may change the file.
    const std::vector<char> before = file_bytes(file_);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = set(c.assignments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.output();
        EXPECT_EQ(file_bytes(file_), before);
    }
}

// run_cli chooses English; Polish is asked for here.
test::ProcessResult run_in_polish(const std::vector<std::string>& arguments)
{
    // --lang 1 selects Polish. The arguments go straight to run_process with a 60-second limit,
    // instead of through run_cli.
    std::vector<std::string> argv{LUMTAR_CLI, "--lang", "1"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const test::ProcessResult result = test::run_process(argv, std::chrono::seconds(60));
    EXPECT_FALSE(result.timed_out);
    return result;
}

TEST_F(SetCommand, ListEntriesAndMessagesInTheChosenLanguage)
{
    // The Polish list entry must map to the same stored value 4 that DELAYED does in English.
    const auto polish = run_in_polish({"set", file_.string(), "extended_inputs[3].type=ZWŁOCZNA"});
    EXPECT_EQ(polish.exit_code, 0) << polish.out << polish.err;
    EXPECT_NE(show().find("extended_inputs[3].type = 4\n"), std::string::npos);
    const auto refused = run_in_polish({"set", file_.string(), "nosuch=1"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("Nieznana nazwa pola: nosuch"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace lumtar
