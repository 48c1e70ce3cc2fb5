/*
 * Checks the --check report of the ports command and the advice that module commands add to port
 * errors. block_of() cuts one port's block out of the report: it finds the device name on a line
 * of its own and reads up to the next blank line, so each port's fields can be checked separately.
 * The tests cover a simulator's pseudo-terminal beside a path that does not exist, a run without
 * ports, rejection of --port without --check, and the order of fixed text and advice on standard
 * error.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

using test::CliRun;
using test::run_cli;
using test::SimProcess;

// The block of one port, from its first line to the blank line before the next.
std::string block_of(const std::string& out, const std::string& device)
{
    // Matching the name together with its newline means /dev/tty1 cannot match a /dev/tty10 line.
    // A name absent from the report gives an empty block.
    const std::size_t start = out.find(device + "\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = out.find("\n\n", start);
    // The length end + 1 - start keeps the block's last newline but not the blank line; for
    // example, start 10 and a blank line at 40 give 31 characters. With no blank line after it,
    // the block runs to the end of the output.
    return out.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// Every field of the block is there; the simulator holds the pseudo-terminal's slave side too.
TEST(PortCheck, EachPortGivenGetsABlockOfFactsAndAdvice)
{
    SimProcess module(LUMTAR_SIM, {});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli({"ports", "--check", "--port", module.device(), "--port", "/nonexistent/lumtar-port"});
    EXPECT_EQ(run.exit_code, 0) << run.output();

    const std::string pty = block_of(run.out, module.device());
    for (const char* field : {"  by-id: -\n", "  owner: ", " crw", "  may open: yes\n", "  lock: none\n",
                              "  open by: lumtar-sim (process "})
        EXPECT_NE(pty.find(field), std::string::npos) << field << "\n" << run.out;
    // The simulator plays the far end: no rival for the module's bytes, so no advice.
    EXPECT_EQ(pty.find("Other programs"), std::string::npos) << run.out;

    const std::string missing = block_of(run.out, "/nonexistent/lumtar-port");
    for (const char* field : {"  owner: -\n", "  may open: -\n", "  open by: none\n",
                              "  The device does not exist: the adapter is unplugged or the name is wrong.\n"})
        EXPECT_NE(missing.find(field), std::string::npos) << field << "\n" << run.out;
    // Blocks must follow the order in which the ports were given on the command line.
    EXPECT_LT(run.out.find(module.device() + "\n"), run.out.find("/nonexistent/lumtar-port\n")) << "given order";
}

TEST(PortCheck, WithoutPortsTheSystemsPortsAreCheckedAndPortNeedsCheck)
{
    const CliRun all = run_cli({"ports", "--check"});
    EXPECT_EQ(all.exit_code, 0) << all.output();
    // The report must either say that no serial port exists or print port blocks, never both and
    // never neither, so the test holds on any machine.
    const bool told_none = all.out.find("No serial port is present") != std::string::npos;
    const bool blocks = all.out.find("  may open: ") != std::string::npos;
    EXPECT_TRUE(told_none != blocks) << all.out;

    // --port without --check is a usage error, with exit code 2.
    EXPECT_EQ(run_cli({"ports", "--port", "/dev/ttyUSB0"}).exit_code, 2);
}

// The module commands print the fixed text first, then the advice, on standard error.
TEST(PortCheck, AFailedOpenAndASilentPortAreExplainedAfterTheFixedText)
{
    const CliRun missing = run_cli({"info", "--port", "/nonexistent/lumtar-port", "--wait", "1"});
    EXPECT_EQ(missing.exit_code, 1);
    const std::size_t fixed = missing.err.find("Serial port error \nType:Port jest już otwarty - /nonexistent/lumtar-port: ");
    // The advice must start on a line of its own after the fixed text.
    const std::size_t advice = missing.err.find("\nThe device does not exist: the adapter is unplugged or the name is wrong.");
    ASSERT_NE(fixed, std::string::npos) << missing.err;
    ASSERT_NE(advice, std::string::npos) << missing.err;
    EXPECT_LT(fixed, advice);

    SimProcess silent(LUMTAR_SIM, {"--announce-ms", "0"});
    ASSERT_FALSE(silent.device().empty());
    const CliRun nobody = run_cli({"info", "--port", silent.device(), "--wait", "1"});
    EXPECT_EQ(nobody.exit_code, 1);
    EXPECT_NE(nobody.err.find("No module found, try again\n"
                              "The module did not announce itself: press the \"PR\" button on the module.\n"
                              "Check the cable and that the module is powered."),
              std::string::npos)
        << nobody.err;
}

}  // namespace
}  // namespace lumtar
