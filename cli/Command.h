#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "base/Catalogue.h"

namespace lumtar::cli {

// Exit codes of every sub-command.
enum ExitCode { kSuccess = 0, kFailed = 1, kBadUsage = 2 };

// What every sub-command gets: the catalogue in the chosen language.
struct Context {
    Catalogue catalogue;
    int exit_code = kSuccess;
};

// Each sub-command lives in its own file and registers itself with a static CommandRegistration:
// setup adds the sub-command and its options to the application; its callback runs the command
// and leaves the exit code in the context.
using CommandSetup = std::function<void(CLI::App& app, Context& context)>;

struct CommandRegistration {
    CommandRegistration(int order, CommandSetup setup);
};

}  // namespace lumtar::cli
