#include <iostream>

#include "cli/Command.h"
#include "platform/PortList.h"

namespace lumtar::cli {

namespace {

// One port a line: the device to give to --port, and its stable by-id name when udev has one.
int run_ports()
{
    for (const SerialPortEntry& port : list_serial_ports()) {
        std::cout << port.device;
        if (!port.by_id.empty())
            std::cout << '\t' << port.by_id;
        std::cout << '\n';
    }
    return kSuccess;
}

const CommandRegistration registration{20, [](CLI::App& app, Context& context) {
    auto* command = app.add_subcommand("ports", "List the serial ports (device and /dev/serial/by-id name)");
    command->callback([&context] { context.exit_code = run_ports(); });
}};

}  // namespace

}  // namespace lumtar::cli
