/*
 * Adds the info sub-command, which waits for a module on a serial port, opens a session and
 * reports what the session learned: model, firmware version, variants, power-supply unit,
 * extension units and phone firmware. session_json first turns the session's info into one JSON
 * object. --json prints that object, and otherwise print_summary reads it back into text lines.
 * LineObserver carries the status texts, to standard error under --json so standard output holds
 * only the result.
 */
#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "base/Text.h"
#include "cli/ModuleLink.h"
#include "link/LinkObserver.h"

namespace lumtar::cli {

namespace {

// Names of the extension units by position; extensions_json picks the name with each extension's
// index.
constexpr std::array<const char*, 3> kExtensionNames = {"external module", "keypad display 1",
                                                        "keypad display 2"};

struct InfoOptions {
    std::string port;
    int wait_seconds = 60;
    bool json = false;
};

// Shows the session's status texts (each once, not at every round of waiting) as lines on the
// given stream, error boxes on standard error and the other boxes on the stream.
class LineObserver final : public LinkObserver {
public:
    LineObserver(const Catalogue& catalogue, std::ostream& out) : catalogue_(catalogue), out_(out) {}

    // Only panel 0 is printed. A text equal to the previous panel-0 text is skipped, so a message
    // repeated at each round of waiting appears once.
    void status(int panel, const Message& text) override
    {
        const std::string line = text.render(catalogue_);
        if (panel == 0 && line != last_status_)
            out_ << line << std::endl;
        if (panel == 0)
            last_status_ = line;
    }
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        (kind == BoxKind::Error ? std::cerr : out_) << title.render(catalogue_) << ": " << text.render(catalogue_)
                                                    << std::endl;
    }
    // Every question is answered no.
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

private:
    const Catalogue& catalogue_;
    std::ostream& out_;
    std::string last_status_;
};

// Each byte goes through printable_ascii, and the two characters are joined by a dot.
std::string version_pair(std::uint8_t major, std::uint8_t minor)
{
    return std::string{printable_ascii(major), '.', printable_ascii(minor)};
}

nlohmann::json power_supply_json(const SessionInfo& info)
{
    // The value is null when the firmware reported no power supply; print_summary shows that as
    // not reported.
    if (!info.power_supply)
        return nullptr;
    const auto& b = info.power_supply->bytes;
    nlohmann::json unit{{"connected", info.power_supply->connected()},
                        {"bytes", std::vector<int>(b.begin(), b.end())}};
    // Versions and channels are added only for a connected unit: bytes 0-1 give the software
    // version, 2-3 the hardware version, 5 and 8 the two channel modes, and 6 and 9 their times.
    if (info.power_supply->connected()) {
        unit["software"] = version_pair(b[0], b[1]);
        unit["hardware"] = version_pair(b[2], b[3]);
        unit["channel_modes_valid"] = info.power_supply->channel_modes_valid();
        unit["channel_modes"] = {b[5], b[8]};
        unit["channel_times"] = {b[6], b[9]};
    }
    return unit;
}

nlohmann::json extensions_json(const SessionInfo& info)
{
    // Extensions are listed only for model code 5. For other models the field is null and
    // print_summary prints no extension line.
    if (info.identity.model_code != 5)
        return nullptr;
    nlohmann::json units = nlohmann::json::array();
    for (std::size_t i = 0; i < info.extensions.size(); ++i) {
        const auto& b = info.extensions[i].bytes;
        units.push_back({{"unit", kExtensionNames[i]},
                         {"present", info.extensions[i].present()},
                         {"software", version_pair(b[0], b[1])},
                         {"hardware", version_pair(b[2], b[3])}});
    }
    return units;
}

nlohmann::json session_json(const std::string& port, const SessionInfo& info)
{
    const ModuleIdentity& id = info.identity;
    return {{"port", port},
            {"model_code", id.model_code},
            {"model", model_info(id.model_code).name},
            {"model_recognised", id.model_recognised},
            {"version", printable_ascii(id.bytes)},
            {"ps_variant", info.ps_variant},
            {"expander", info.expander},
            {"firmware_too_old", info.firmware_too_old},
            {"power_supply", power_supply_json(info)},
            {"extensions", extensions_json(info)},
            {"extension_trailer", info.extension_trailer},
            {"phone_firmware", info.phone_firmware}};
}

const char* yes_no(bool value)
{
    return value ? "yes" : "no";
}

void print_summary(const nlohmann::json& info)
{
    // The keys read here are the ones session_json writes, so a key renamed there must be renamed
    // here as well.
    std::cout << "Model: " << info["model"].get<std::string>() << " (code " << info["model_code"] << ")\n"
              << "Firmware version: " << info["version"].get<std::string>() << '\n'
              << "PS variant: " << yes_no(info["ps_variant"]) << '\n'
              << "Input expander: " << yes_no(info["expander"]) << '\n';
    const auto& unit = info["power_supply"];
    std::cout << "Power-supply unit: ";
    if (unit.is_null())
        std::cout << "not reported by this firmware\n";
    else if (!unit["connected"])
        std::cout << "not connected\n";
    else
        std::cout << "software " << unit["software"].get<std::string>() << ", hardware "
                  << unit["hardware"].get<std::string>() << '\n';
    if (info["extensions"].is_array())
        for (const auto& ext : info["extensions"])
            std::cout << "Extension " << ext["unit"].get<std::string>() << ": "
                      << (ext["present"] ? "present, software " + ext["software"].get<std::string>() +
                                               ", hardware " + ext["hardware"].get<std::string>()
                                         : std::string("absent"))
                      << '\n';
    // An empty phone firmware string is shown as none.
    const std::string phone = info["phone_firmware"].get<std::string>();
    std::cout << "Phone firmware: " << (phone.empty() ? "none" : phone) << '\n';
}

int run_info(const InfoOptions& options, const Context& context)
{
    std::ostream& progress = options.json ? std::cerr : std::cout;
    LineObserver observer(context.catalogue, progress);
    ModuleLink link(observer, options.port);
    // A failed open, or no module within the wait, gives exit 1 with nothing printed on standard
    // output.
    if (!link.open() || !link.connect(options.wait_seconds))
        return kFailed;
    // The session info is copied by value, so the result is built after the port has been
    // released.
    const SessionInfo info = link.worker().session();
    link.close();

    const nlohmann::json summary = session_json(options.port, info);
    if (options.json)
        std::cout << summary.dump(2) << '\n';
    else
        print_summary(summary);
    // An identity of no known model is a garbled one (the status told "Connection trouble, check
    // cable"): what was printed does not describe the module.
    return info.identity.model_recognised ? kSuccess : kFailed;
}

const CommandRegistration registration{10, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<InfoOptions>();
    auto* command = app.add_subcommand("info", "Wait for a module on a serial port, open a session and "
                                               "show its model, firmware and attached units");
    add_port_option(*command, options->port);
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    command->add_flag("--json", options->json, "Print one JSON object instead of text");
    command->callback([options, &context] { context.exit_code = run_info(*options, context); });
}};

}  // namespace

}  // namespace lumtar::cli
