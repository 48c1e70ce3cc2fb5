/*
 * Tests the event log against the simulator. One test reads a 12-event log, prints it, exports it,
 * erases it and reads it again as an empty JSON array. The other checks a model with no event log
 * and a module that never acknowledges the read. In text mode the events and the count go to
 * standard output. With --json, standard output holds only the JSON and the count message goes to
 * standard error.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using lumtar::test::CliRun;
using lumtar::test::run_cli;
using lumtar::test::SimProcess;

// Counts matches that do not overlap: the search resumes after the end of each match, so "aa" in
// "aaaa" counts 2.
std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The log read, printed and exported, then erased: a read afterwards finds it empty.
TEST(EventsE2E, ReadExportAndErase)
{
    const fs::path file = fs::temp_directory_path() / ("lumtar-e2e-events-" + std::to_string(::getpid()) + ".doc");
    SimProcess sim(LUMTAR_SIM, {"--model", "2", "--events", "12", "--announce-ms", "200"});
    ASSERT_FALSE(sim.device().empty());

    const CliRun read = run_cli({"events", "--port", sim.device(), "--wait", "20", "--export", file.string()});
    ASSERT_EQ(read.exit_code, 0) << read.output();
    EXPECT_NE(read.out.find("Events read, number 12"), std::string::npos) << read.out;
    // Each printed event is one tab-separated line: number, date and time, event, extra info.
    EXPECT_NE(read.out.find("\n2\t2006.02.02  01:07\tAlarm from line\tLine number2\n"), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\n12\t"), std::string::npos) << read.out;
    std::ifstream in(file, std::ios::binary);
    const std::string exported{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The exported file uses CRLF line ends, unlike the printed log.
    EXPECT_TRUE(exported.starts_with("Events list\r\nNo.\tDate and time\tEvent\tAdditional info\r\n")) << exported;
    // 14 = the title line, the column header line and one line for each of the 12 events.
    EXPECT_EQ(count_of(exported, "\r\n"), 14u);

    const CliRun clear = run_cli({"clear-events", "--port", sim.device(), "--wait", "20", "--yes"});
    ASSERT_EQ(clear.exit_code, 0) << clear.output();
    EXPECT_NE(clear.out.find("Events memory deleted"), std::string::npos) << clear.output();

    const CliRun empty = run_cli({"events", "--port", sim.device(), "--wait", "20", "--json"});
    ASSERT_EQ(empty.exit_code, 0) << empty.output();
    // After the erase the JSON read gives an empty array, while the count of 0 goes to standard
    // error.
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::array());
    EXPECT_NE(empty.err.find("Events read, number 0"), std::string::npos) << empty.err;
    fs::remove(file);
}

// A module without an event log, and one that never answers the read.
TEST(EventsE2E, RefusedAndFailedReads)
{
    // Model 0 has no event log, so the read is refused with exit 1.
    SimProcess first_model(LUMTAR_SIM, {"--model", "0", "--announce-ms", "200"});
    const CliRun refused = run_cli({"events", "--port", first_model.device(), "--wait", "20"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("Function not available"), std::string::npos) << refused.output();

    SimProcess silent(LUMTAR_SIM, {"--model", "5", "--no-event-ack", "--announce-ms", "200"});
    const CliRun failed = run_cli({"events", "--port", silent.device(), "--wait", "20", "--json"});
    EXPECT_EQ(failed.exit_code, 1);
    // A failed --json read must leave standard output empty, so no partial array is printed.
    EXPECT_TRUE(failed.out.empty()) << failed.out;
    EXPECT_NE(failed.err.find("Module not answering"), std::string::npos) << failed.err;
}

}  // namespace
