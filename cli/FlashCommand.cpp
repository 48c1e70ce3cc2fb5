/*
 * Adds the flash sub-command, which loads a firmware file, prints the loader's log and asks for
 * confirmation unless --yes, then writes the file into the module on --port. The loaded file goes
 * into a FirmwareStore, the firmware operations are installed with that store and a FirmwareLog,
 * and the update is queued. A single worker round then runs it. The exit code is 0 only when the
 * log's outcome is Updated.
 */
#include <iostream>
#include <memory>
#include <string>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/FirmwareLog.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/FirmwareStore.h"
#include "firmware/FirmwareUpdate.h"
#include "link/PortDoctor.h"

namespace lumtar::cli {

namespace {

struct FlashOptions {
    std::string port;
    std::string file;
    bool yes = false;
};

// The confirmation of the firmware page, answered on the terminal; anything but y is No.
bool confirmed(const Context& context)
{
    std::cerr << Message::key(ids::kConfirmUpgrade).render(context.catalogue) << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y";
}

int run_flash(const Context& context, const FlashOptions& options)
{
    FirmwareLog log(context.catalogue);
    const FirmwareLoad load = load_firmware_file(options.file);
    for (const Message& line : load.log)
        log.firmware_log(line);
    // A refused file fails before any question, and a declined question fails too; in both cases
    // no port is opened.
    if (!load.file || (!options.yes && !confirmed(context)))
        return kFailed;

    FirmwareStore store;
    store.replace(load.file);
    ProgressObserver observer(context.catalogue, 0);
    ModuleLink link(observer, options.port);
    if (!link.open())
        return kFailed;
    install_firmware_operations(link.worker(), store, log);
    queue_firmware_update(link.worker());
    try {
        // The worker's next round runs the update, as it does in the window.
        link.worker().wait_round();
    } catch (const ECommError& error) {
        // A serial error during the round is shown as an error box with the serial error report
        // and gives exit 1.
        observer.message_box(BoxKind::Error, Message::key(ids::kErrorTitle), serial_error_report(error));
        return kFailed;
    }
    // outcome stays empty if the update never reported its end, and that also counts as a failure.
    return log.outcome == UpdateOutcome::Updated ? kSuccess : kFailed;
}

const CommandRegistration registration{61, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<FlashOptions>();
    auto* command = app.add_subcommand(
        "flash", "Write a firmware file into a module through its bootloader, in the dialect of the file's type "
                 "byte, with the firmware log and a progress bar; exit 1 on any failure");
    add_port_option(*command, options->port);
    command->add_option("file", options->file, "Firmware file (.flsh)")->required();
    command->add_flag("--yes", options->yes, "Do not ask for confirmation");
    command->callback([&context, options] { context.exit_code = run_flash(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
