/*
 * Builds the command-line program. Each subcommand file registers a setup function through a
 * static CommandRegistration, and main sorts these by order and lets each add its subcommand. It
 * then parses the arguments and returns the exit code that the chosen subcommand's callback stored
 * in the context. The catalogue language comes from --lang, else the stored language, else 1.
 */
#include <algorithm>
#include <iostream>
#include <vector>

#include "base/DataFiles.h"
#include "cli/Command.h"
#include "cli/DataCall.h"
#include "base/MessageKeys.h"

namespace lumtar::cli {

namespace {

struct Registered {
    int order;
    CommandSetup setup;
};

std::vector<Registered>& registry()
{
    // A function-local static is created on first use, so registrations built during static
    // initialization of other files never reach an unbuilt vector.
    static std::vector<Registered> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(int order, CommandSetup setup)
{
    registry().push_back({order, std::move(setup)});
}

}  // namespace lumtar::cli

int main(int argc, char** argv)
{
    using namespace lumtar;
    cli::Context context;
    // The catalogue file beside the data files overrides the built-in copy, as in the window.
    const DataFolders folders = data_folders(installed_data_folder());
    if (auto file = find_data_file("Lumtar.sil", folders))
        context.catalogue.load_file(file->path);

    CLI::App app{"Lumtar GSM command line: Vexa modules over a serial line, configuration files"};
    app.require_subcommand(1);
    int language = 0;
    app.add_option("--lang", language, "Language 1..7 (1 Polish, 2 English, 3 Italian, 4 German, "
                                       "5 Czech, 6 Swedish, 7 Slovak); default: smscenter.txt, else 1")
        ->check(CLI::Range(1, 7));

    auto& commands = cli::registry();
    // Sorting by order fixes the subcommands' order in help; stable_sort keeps registration order
    // for equal numbers.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (auto& command : commands)
        command.setup(app, context);

    app.parse_complete_callback([&] {
        // 0 means --lang was not given, since the range check accepts only 1 to 7.
        if (language == 0)
            language = stored_language(folders).value_or(1);
        context.catalogue.set_language(language);
    });

    try {
        app.parse(argc, argv);
    } catch (const cli::RefusedOverCall&) {
        // The options were not stored yet: the language as given, else the stored one.
        const CLI::Option* lang = app.get_option("--lang");
        // lang->as<int>() reads the given value straight from the option, because the bound
        // variable was not filled.
        const int chosen = lang->count() != 0 ? lang->as<int>() : stored_language(folders).value_or(1);
        context.catalogue.set_language(chosen);
        std::cerr << context.catalogue.text(ids::kNotAvailable) << '\n';
        return cli::kBadUsage;
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or the error. A zero exit code, as for --help, is returned as
        // is; any other parse error becomes kBadUsage.
        const int code = app.exit(e);
        return e.get_exit_code() == 0 ? code : cli::kBadUsage;
    }
    // require_subcommand(1) makes parsing fail unless a subcommand was given, so on this path the
    // code comes from that subcommand's callback.
    return context.exit_code;
}
