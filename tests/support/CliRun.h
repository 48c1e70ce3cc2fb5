#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

#ifndef LUMTAR_CLI
#error "run_cli needs LUMTAR_CLI, the path of lumtar-cli"
#endif

namespace lumtar::test {

// One run of lumtar-cli with English texts ("--lang 2" goes before the arguments).
struct CliRun {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    // Both streams, for texts that may go to either.
    std::string output() const { return out + err; }
};

// A run still going at the time-out is killed and fails the calling test.
inline CliRun run_cli(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    std::vector<std::string> argv{LUMTAR_CLI, "--lang", "2"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult result = run_process(argv, timeout);
    if (result.timed_out) {
        std::string command;
        for (const std::string& argument : arguments)
            command += " " + argument;
        ADD_FAILURE() << "lumtar-cli" << command << " was still running after " << timeout.count()
                      << " ms and was killed\n"
                      << result.out << result.err;
    }
    return {result.exit_code, result.out, result.err};
}

}  // namespace lumtar::test
