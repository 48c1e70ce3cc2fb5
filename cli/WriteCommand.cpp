/*
 * Adds the write subcommand, which sends a configuration file to a module over a serial port.
 * run_write loads the file, opens the link, installs the configuration operations on the worker
 * and connects. It then trims keypad settings to the displays the module has, and queues the
 * configuration write followed by the keypad writes. After the run, success needs a Saved write
 * outcome and a Done outcome for every keypad the host still has; the checksum is printed in
 * between.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "config/CodePage.h"
#include "transfer/ConfigOperations.h"
#include "config/KvxFile.h"
#include "config/ModuleIdentification.h"
#include "config/PackedImage.h"
#include "transfer/KeypadTransfer.h"
#include "transfer/PlainConfigurationHost.h"

namespace lumtar::cli {

namespace {



struct WriteOptions {
    std::string port;
    std::string input;
    bool yes = false;
    int wait_seconds = 60;
};

bool load(const Context& context, const std::string& path, ConfigImage& image)
{
    const kvx::Result loaded = kvx::load(path, image);
    if (!loaded.ok)
        std::cerr << kvx::describe(loaded).render(context.catalogue) << std::endl;
    return loaded.ok;
}

// A keypad display's settings go only where the file has them and the module has the display.
void keep_fitted_keypads(ConfigImage& image, const SessionInfo& session)
{
    // Displays 1 and 2 are checked against extensions[1] and [2]; a display the file lacks stays
    // off even when the module has it.
    for (int display = 1; display <= 2; ++display)
        image.set_keypad_present(display, image.keypad_present(display) && session.extensions[display].present());
}

void print_checksum(ConfigImage image, const SessionInfo& session)
{
    // The image is a copy, so giving it the module's identification leaves the host's image
    // unchanged; the checksum is taken from that packed copy.
    image.set_identification(module_identification(session));
    // %04X pads to at least four upper-case hex digits, as in 0x0A3F.
    std::printf("checksum 0x%04X confirmed by the module\n", build_packed_image(image).checksum());
}

// A configuration file into the module, with the checksum confirmed; --yes allows one retry.
int run_write(const Context& context, const WriteOptions& options)
{
    ConfigImage image;
    if (!load(context, options.input, image))
        return kFailed;
    // The host holds the image the operations read; it gets the trimmed image again after connect.
    PlainConfigurationHost host(image, CodePage::standard());
    ProgressObserver observer(context.catalogue, options.yes ? 1 : 0);
    ModuleLink link(observer, options.port);
    if (!link.open())
        return kFailed;
    // Installed after open and before connect; the returned state records the outcomes, which are
    // read once the link is closed.
    const auto state = install_configuration_operations(link.worker(), host, CodePage::standard());
    if (!link.connect(options.wait_seconds))
        return kFailed;
    const SessionInfo session = link.worker().session();
    keep_fitted_keypads(image, session);
    // The host gets the trimmed image, which the keypad checks after the run also read through
    // host.keypad_present.
    host.set_image(image);

    // The configuration write is queued before any keypad write code.
    link.worker().enqueue(op::kWriteConfig);
    for (const int code : keypad_write_codes(image))
        link.worker().enqueue(code);
    link.run({});
    link.close();
    // A write that is not Saved fails without printing a checksum.
    if (state->last_write() != WriteOutcome::Saved)
        return kFailed;
    print_checksum(host.image(), session);
    for (int display = 1; display <= 2; ++display) {
        // Only displays still present after trimming are checked; any such display not Done fails
        // the command after the checksum line has been printed.
        if (host.keypad_present(display) && state->last_keypad_write(display) != KeypadOutcome::Done) {
            std::cerr << context.catalogue.text(ids::kKeypadSendProblem) << std::endl;
            return kFailed;
        }
    }
    return kSuccess;
}

const CommandRegistration registration{31, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<WriteOptions>();
    auto* command = app.add_subcommand(
        "write", "Wait for a module and write a configuration file to it; succeeds only when the module "
                 "confirms the checksum. The file's model must be the module's.");
    // ExistingFile rejects a missing path during parsing, before any port is opened.
    command->add_option("FILE", options->input, "Configuration file (.kvx)")->required()->check(CLI::ExistingFile);
    add_port_option(*command, options->port);
    command->add_flag("--yes", options->yes, "Answer Yes once when the module reports a checksum error (retry)");
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    command->callback([&context, options] { context.exit_code = run_write(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
