#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "link/CommPort.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"
#include "link/Session.h"
#include "platform/Clock.h"

namespace lumtar::cli {

namespace {

constexpr std::uint32_t kWaitRoundMs = 100;
constexpr std::array<const char*, 3> kExtensionNames = {"external module", "keypad display 1",
                                                        "keypad display 2"};

struct InfoOptions {
    std::string port;
    int wait_seconds = 60;
    bool json = false;
};

// Shows the session's status texts and message boxes as lines on the given stream.
class LineObserver final : public LinkObserver {
public:
    LineObserver(const Catalogue& catalogue, std::ostream& out) : catalogue_(catalogue), out_(out) {}

    void status(int panel, const Message& text) override
    {
        if (panel == 0)
            out_ << text.render(catalogue_) << '\n';
    }
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind, const Message& title, const Message& text) override
    {
        out_ << title.render(catalogue_) << ": " << text.render(catalogue_) << '\n';
    }
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

private:
    const Catalogue& catalogue_;
    std::ostream& out_;
};

// Module bytes are untrusted: anything but printable ASCII is shown as '?'.
char shown(std::uint8_t byte)
{
    return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
}

std::string shown(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += shown(static_cast<std::uint8_t>(c));
    return out;
}

std::string version_pair(std::uint8_t major, std::uint8_t minor)
{
    return std::string{shown(major), '.', shown(minor)};
}

nlohmann::json power_supply_json(const SessionInfo& info)
{
    if (!info.power_supply)
        return nullptr;
    const auto& b = info.power_supply->bytes;
    nlohmann::json unit{{"connected", info.power_supply->connected()},
                        {"bytes", std::vector<int>(b.begin(), b.end())}};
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
            {"version", shown(id.version)},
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
    const std::string phone = info["phone_firmware"].get<std::string>();
    std::cout << "Phone firmware: " << (phone.empty() ? "none" : phone) << '\n';
}

int run_info(const InfoOptions& options, const Context& context)
{
    std::ostream& progress = options.json ? std::cerr : std::cout;
    const Catalogue& catalogue = context.catalogue;
    TCommPort port;
    SystemClock clock;
    Primitives io(port, clock);
    try {
        port.set_port_name(options.port);
        port.open();
    } catch (const ECommError& error) {
        std::cerr << catalogue.text(ids::kSerialPortError) << error.describe() << '\n';
        return kFailed;
    }

    try {
        progress << catalogue.text(ids::kWaitingForModule) << std::endl;
        const std::uint64_t deadline = clock.now_ms() + static_cast<std::uint64_t>(options.wait_seconds) * 1000;
        RawIdentity raw{};
        Handshake outcome = Handshake::NoAnnouncement;
        while (outcome == Handshake::NoAnnouncement && clock.now_ms() < deadline) {
            io.pumped_wait(kWaitRoundMs);
            outcome = try_handshake(io, raw);
        }
        if (outcome == Handshake::NoAnnouncement) {
            std::cerr << "No module announced itself on " << options.port << " within " << options.wait_seconds
                      << " s (press the module's PR button while the port is open).\n";
            return kFailed;
        }
        if (outcome == Handshake::NotHeard) {
            std::cerr << catalogue.text(ids::kCableProblem) << '\n';
            return kFailed;
        }

        LineObserver observer(catalogue, progress);
        const SessionInfo info = open_session(io, raw, observer);
        io.send('e');
        port.flush();
        end_session(io, observer);

        const nlohmann::json summary = session_json(options.port, info);
        if (options.json)
            std::cout << summary.dump(2) << '\n';
        else
            print_summary(summary);
        return kSuccess;
    } catch (const ECommError& error) {
        std::cerr << catalogue.text(ids::kSerialPortError) << error.describe() << '\n';
        return kFailed;
    }
}

const CommandRegistration registration{10, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<InfoOptions>();
    auto* command = app.add_subcommand("info", "Wait for a module on a serial port, open a session and "
                                               "show its model, firmware and attached units");
    command->add_option("--port", options->port, "Serial device, for example /dev/ttyUSB0")->required();
    command->add_option("--wait", options->wait_seconds, "Seconds to wait for the module to announce itself")
        ->check(CLI::Range(1, 86400))->capture_default_str();
    command->add_flag("--json", options->json, "Print one JSON object instead of text");
    command->callback([options, &context] { context.exit_code = run_info(*options, context); });
}};

}  // namespace

}  // namespace lumtar::cli
