/*
 * Adds the set subcommand, which applies NAME=VALUE assignments to a configuration file. run_set
 * parses every argument first, then loads the file. It applies all assignments to the in-memory
 * image through set_fields and saves only when that succeeds, so a bad assignment leaves the file
 * untouched.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldSetter.h"
#include "config/KvxFile.h"

namespace lumtar::cli {

namespace {

struct SetOptions {
    std::string file;
    std::vector<std::string> assignments;
};

// Changes fields of a configuration file by the names `show` prints. Nothing is written unless
// every assignment is accepted; the file is replaced in one step.
int run_set(const Context& context, const SetOptions& options)
{
    // All arguments are parsed before the file is opened; the first malformed one ends the command
    // with kBadUsage and nothing is loaded.
    std::vector<FieldAssignment> assignments;
    for (const std::string& argument : options.assignments) {
        auto assignment = parse_assignment(argument);
        if (!assignment) {
            std::cerr << Message::key(ids::kExpectedAssignment).then_text(argument).render(context.catalogue) << '\n';
            return kBadUsage;
        }
        assignments.push_back(std::move(*assignment));
    }
    ConfigImage image;
    const kvx::Result loaded = kvx::load(options.file, image);
    if (!loaded.ok) {
        std::cerr << kvx::describe(loaded).render(context.catalogue) << '\n';
        return kFailed;
    }
    // Gives set_fields a lookup from a text id to catalogue.text_or_default for that id.
    const auto text_of = [&context](int ids) { return context.catalogue.text_or_default(ids); };
    const SetResult result = set_fields(image, assignments, CodePage::standard(), text_of);
    // A rejected assignment returns before kvx::save, so the file on disk is unchanged.
    if (!result.ok) {
        std::cerr << result.error.render(context.catalogue) << '\n';
        return kFailed;
    }
    const kvx::Result saved = kvx::save(options.file, image);
    (saved.ok ? std::cout : std::cerr) << kvx::describe(saved).render(context.catalogue) << '\n';
    return saved.ok ? kSuccess : kFailed;
}

// Order 44 sets its place among the subcommands when main sorts the registry.
const CommandRegistration registration{44, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<SetOptions>();
    auto* command = app.add_subcommand("set", "Change fields of a configuration file by the names `show` prints "
                                              "(all or nothing)");
    command->add_option("FILE", options->file, "Configuration file (.kvx)")->required();
    command->add_option("ASSIGNMENTS", options->assignments, "NAME=VALUE (UTF-8; list fields take an entry's text "
                                                             "or position)")
        ->required();
    command->callback([&context, options] { context.exit_code = run_set(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
