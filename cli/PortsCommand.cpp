#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "link/PortDoctor.h"
#include "platform/PortDiagnosis.h"
#include "platform/PortList.h"

namespace lumtar::cli {

namespace {

struct PortsOptions {
    bool check = false;
    std::vector<std::string> ports;
};

// One port a line: the device to give to --port, and its stable by-id name when udev has one.
int list_ports()
{
    for (const SerialPortEntry& port : list_serial_ports()) {
        std::cout << port.device;
        if (!port.by_id.empty())
            std::cout << '\t' << port.by_id;
        std::cout << '\n';
    }
    return kSuccess;
}

std::string or_dash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

std::string holders_field(const std::vector<PortLock::Holder>& holders)
{
    const std::string text = PortLock::describe(holders);
    return text.empty() ? "none" : text;
}

void print_field(const char* name, const std::string& value)
{
    std::cout << "  " << name << ": " << value << '\n';
}

// The facts as fields named like the JSON of other commands, then the advice in the chosen
// language.
void print_block(const PortFacts& facts, const Catalogue& catalogue)
{
    std::cout << facts.device << '\n';
    print_field("by-id", or_dash(facts.by_id));
    print_field("owner", facts.exists ? facts.owner + ":" + facts.group + " " + mode_text(facts.char_device, facts.mode)
                                      : "-");
    print_field("may open", !facts.exists ? "-" : facts.accessible ? "yes" : "no");
    print_field("lock", facts.lock_holder ? PortLock::describe(*facts.lock_holder) : "none");
    print_field("open by", holders_field(facts.open_by));
    for (const Message& line : diagnose_port(facts))
        std::cout << "  " << line.render(catalogue) << '\n';
}

// Nothing is sent and nothing is opened: a port being probed is left alone, and opening a
// serial port raises its modem lines, which resets some hardware.
int check_ports(const PortsOptions& options, const Catalogue& catalogue)
{
    std::vector<std::string> devices = options.ports;
    if (devices.empty())
        for (const SerialPortEntry& port : list_serial_ports())
            devices.push_back(port.device);
    if (devices.empty())
        std::cout << catalogue.text(ids::kNoPortsPresent) << '\n';
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (i != 0)
            std::cout << '\n';
        print_block(gather_port_facts(devices[i]), catalogue);
    }
    return kSuccess;
}

const CommandRegistration registration{20, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<PortsOptions>();
    auto* command = app.add_subcommand("ports", "List the serial ports (device and /dev/serial/by-id name)");
    auto* check = command->add_flag(
        "--check", options->check,
        "For every port: by-id name, owner, group and mode, whether we may open it, its lock and the "
        "programs that have it open, and what to do when it cannot be used. Nothing is sent and the "
        "port is not opened");
    command->add_option("--port", options->ports, "Check only this device (may be repeated), e.g. a pseudo-terminal")
        ->needs(check);
    command->callback([options, &context] {
        context.exit_code = options->check ? check_ports(*options, context.catalogue) : list_ports();
    });
}};

}  // namespace

}  // namespace lumtar::cli
