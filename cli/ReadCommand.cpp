/*
 * Implements the "read" command. A PlainConfigurationHost holds the configuration image, and the
 * configuration operations are installed on the worker before connecting. Once connected, the
 * image takes on the module's identity from the session. The command then runs a configuration
 * read and closes the link. It saves the host's image only if the read succeeded, and it still
 * fails afterwards when a present keypad display was not read completely, even though the file has
 * been written.
 */
#include <iostream>
#include <memory>
#include <string>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "config/CodePage.h"
#include "transfer/ConfigOperations.h"
#include "config/KvxFile.h"
#include "config/ModuleIdentification.h"
#include "transfer/PlainConfigurationHost.h"

namespace lumtar::cli {

namespace {



struct ReadOptions {
    std::string port;
    std::string output;
    std::string password;
    // The 60-second default appears in the help because of capture_default_str.
    int wait_seconds = 60;
};

// Only displays 1 and 2 are checked. A display the image marks as absent never blocks success.
bool keypad_reads_done(const TransferState& state, const ConfigImage& image)
{
    for (int display = 1; display <= 2; ++display)
        if (image.keypad_present(display) && state.last_keypad_read(display) != KeypadOutcome::Done)
            return false;
    return true;
}

// The module's configuration (and its keypad displays' settings) into a configuration file.
int run_read(const Context& context, const ReadOptions& options)
{
    PlainConfigurationHost host(ConfigImage(), CodePage::standard(), options.password);
    ProgressObserver observer(context.catalogue, 0);
    ModuleLink link(observer, options.port);
    if (!link.open())
        return kFailed;
    // The returned state is shared with the installed operations, which is how the read and keypad
    // outcomes can be checked after the link is closed.
    const auto state = install_configuration_operations(link.worker(), host, CodePage::standard());
    if (!link.connect(options.wait_seconds))
        return kFailed;
    ConfigImage image = host.image();
    // The copy taken from the host is changed and then stored back, so the read starts from an
    // image that matches the connected module.
    adopt_module(image, link.worker().session());
    host.set_image(image);

    link.run({op::kReadConfig});
    link.close();
    // A failed read leaves no file behind. The reason has been shown through the observer.
    if (state->last_read() != ReadOutcome::Read)
        return kFailed;

    const ConfigImage read = host.image();
    const kvx::Result saved = kvx::save(options.output, read);
    (saved.ok ? std::cout : std::cerr) << kvx::describe(saved).render(context.catalogue) << std::endl;
    if (!saved.ok)
        return kFailed;
    // By this point the file is already saved, so incomplete keypad reads still leave a file but
    // end the command with kFailed.
    if (!keypad_reads_done(*state, read)) {
        std::cerr << context.catalogue.text(ids::kKeypadBufferProblem) << std::endl;
        return kFailed;
    }
    return kSuccess;
}

const CommandRegistration registration{30, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<ReadOptions>();
    auto* command = app.add_subcommand(
        "read", "Wait for a module, read its configuration (and its keypad displays' settings) and save it "
                "as a configuration file (version 10)");
    add_port_option(*command, options->port);
    command->add_option("-o,--output", options->output, "Configuration file to write (.kvx)")->required();
    command->add_option("--password", options->password,
                        "Communication password (4 characters); default: the module's built-in 482C")
        ->check([](const std::string& text) { return text.size() <= 4 ? "" : "at most 4 characters"; });
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    command->callback([&context, options] { context.exit_code = run_read(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
