/*
 * Implements the "new" command, which works without a module. It finds the menu entry named by the
 * MODEL argument, sets up a blank ConfigImage as that entry starts it, repacks its messages with
 * the standard code page and saves it as a configuration file. The save result is printed to
 * standard output on success and to standard error on failure.
 */
#include <iostream>
#include <memory>
#include <string>

#include "cli/Command.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/KvxFile.h"
#include "config/ModelSetup.h"
#include "base/ModelTable.h"
#include "config/PackedMessages.h"

namespace lumtar::cli {

namespace {

struct NewOptions {
    std::string model;
    std::string output;
};

// Written to standard error, together with the unknown-model message, before the usage error is
// returned.
void print_model_names()
{
    std::cerr << "models (menu entry, caption or choice-box name; a code 0-6 gives the entry without PS):\n";
    for (const MenuEntry& entry : menu_entries())
        std::cerr << "  " << entry.form_name << "  \"" << entry.caption << "\"  \"" << entry.choice_name << "\"\n";
}

// A new configuration as the model menu starts it, saved as a configuration file.
int run_new(const Context& context, const NewOptions& options)
{
    // A null result means nothing matched, and the command then ends with kBadUsage.
    const MenuEntry* entry = find_menu_entry(options.model);
    if (!entry) {
        std::cerr << "unknown model: " << options.model << '\n';
        print_model_names();
        return kBadUsage;
    }
    ConfigImage image;
    choose_menu_entry(image, *entry);
    // Repacking runs after the entry is chosen, so it works on the image as that entry set it up.
    repack_messages(image, CodePage::standard());
    // The outcome message is printed whether or not the save worked. Only the exit code tells the
    // two apart.
    const kvx::Result result = kvx::save(options.output, image);
    (result.ok ? std::cout : std::cerr) << kvx::describe(result).render(context.catalogue) << std::endl;
    if (!result.ok)
        return kFailed;
    return kSuccess;
}

const CommandRegistration registration{41, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<NewOptions>();
    auto* command = app.add_subcommand("new", "Save the default configuration of a model (as File > New "
                                              "starts it) to a configuration file");
    command->add_option("MODEL", options->model, "Menu entry (Vexa401), caption (Vexa4.0-PS), choice-box name "
                                                 "(\"Vexa 4.0-PS\") or model code")
        ->required();
    command->add_option("-o,--output", options->output, "Configuration file to write (.kvx)")->required();
    command->callback([&context, options] { context.exit_code = run_new(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
