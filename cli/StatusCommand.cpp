/*
 * Adds the status subcommand, which connects to a module over a serial port and prints live status
 * snapshots until --count of them are out. run_status opens a ModuleLink with a Snapshots sink
 * and, once connected, calls Snapshots::start with the session. It queues a GSM status request for
 * models with phone queries and runs the link until the sink reports done. The sink's status
 * callbacks store rendered texts, and the callback for the last unit of a round prints one
 * snapshot, as text or as a JSON line. Progress and error texts go to standard error.
 */
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/OnlineView.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusSink.h"

namespace lumtar::cli {

namespace {

struct StatusOptions {
    std::string port;
    int count = 1;
    // Seconds the connect step waits for a module; the default is shown in help.
    int wait_seconds = 60;
    bool json = false;
};

struct LampName {
    Lamp lamp;
    const char* name;
};
// Lamp::Unchanged maps to an empty name, and so does any lamp missing from this table.
constexpr LampName kLampNames[] = {{Lamp::Green, "green"}, {Lamp::Red, "red"},   {Lamp::Yellow, "yellow"},
                                   {Lamp::Lime, "lime"},   {Lamp::Blue, "blue"}, {Lamp::Unchanged, ""}};

std::string lamp_name(Lamp lamp)
{
    for (const auto& [which, name] : kLampNames)
        if (which == lamp)
            return name;
    return "";
}

// The captions of a comma-separated catalogue list, as the window's grids show them.
std::vector<std::string> caption_list(const Catalogue& catalogue, std::string_view key)
{
    std::vector<std::string> items;
    std::istringstream list(catalogue.entry(Catalogue::Section::Multiline, key, catalogue.language()));
    // Splitting with getline yields no item for an empty entry and no empty last item after a
    // trailing comma: "a,b," gives two captions.
    for (std::string item; std::getline(list, item, ',');)
        items.push_back(item);
    return items;
}

// What the "Online" page and the unit pages show after a round; printed once each answered
// poll's round is complete, with the units polled in it.
class Snapshots final : public StatusSink {
public:
    Snapshots(const Catalogue& catalogue, const StatusOptions& options)
        : catalogue_(catalogue), options_(options), headers_(caption_list(catalogue, "online.Rows"))
    {
        // Padding or trimming to kOnlineRowCount lets rows be indexed without checking the
        // catalogue list's length; missing headers are empty strings.
        headers_.resize(kOnlineRowCount);
    }

    void start(const SessionInfo& session)
    {
        session_ = session;
        // Units are pushed in the order power supply, camera, keypad, and round_done treats the
        // last one as the end of a round. The camera is read from extensions[0], the keypads from
        // extensions[1] and [2].
        units_ = {};
        if (session.power_supply && session.power_supply->connected())
            units_.push_back(Unit::PowerSupply);
        if (session.extensions[0].present())
            units_.push_back(Unit::Camera);
        if (session.extensions[1].present() || session.extensions[2].present())
            units_.push_back(Unit::Keypad);
        // The GSM status comes with the first round's operations; wait for it before printing.
        waiting_for_gsm_ = model_info(session.identity.model_code).phone_queries;
    }

    void live_status(const IdleStatus& status) override
    {
        for (const RowText& row : online_rows(status))
            rows_[static_cast<int>(row.row)] = row.text.render(catalogue_);
        inputs_.clear();
        for (int i = 0; i < status.input_count; ++i)
            if (input_lamp_drawn(status, session_, i))
                inputs_.push_back(lamp_name(input_lamp(status, i)));
        // The poll itself ends a round only when no units are attached.
        round_done(Unit::None);
    }
    void gsm_status(const GsmStatus& status) override
    {
        for (const RowText& row : online_rows(status))
            rows_[static_cast<int>(row.row)] = row.text.render(catalogue_);
        logged_in_ = status.logged_in;
        // Clearing the flag lets the next round_done print; the GSM reply does not print a
        // snapshot by itself.
        waiting_for_gsm_ = false;
    }
    void power_supply_status(const PowerSupplyStatus& status) override
    {
        for (const UnitField& field : power_supply_fields(status, *session_.power_supply)) {
            // A field with text stores the rendered text. Otherwise a colour other than Unchanged
            // is stored by name, and a field with neither keeps its earlier value.
            if (!field.text.empty())
                power_supply_[std::string(field.name)] = field.text.render(catalogue_);
            else if (field.colour != Lamp::Unchanged)
                power_supply_[std::string(field.name)] = lamp_name(field.colour);
        }
        round_done(Unit::PowerSupply);
    }
    void camera_status(const CameraStatus& status) override
    {
        const CameraView view = camera_view(status);
        camera_ = nlohmann::ordered_json{{"unit", view.unit.render(catalogue_)}};
        // Four channels, CH1 to CH4, each a pair of the view's two rendered cells.
        for (int channel = 0; channel < 4; ++channel)
            camera_["CH" + std::to_string(channel + 1)] = {view.cells[channel][0].render(catalogue_),
                                                          view.cells[channel][1].render(catalogue_)};
        round_done(Unit::Camera);
    }
    void keypad_status(const KeypadStatus& status) override
    {
        // Rebuilt from scratch on each keypad report, with one object per display record.
        keypads_ = nlohmann::ordered_json::array();
        for (const KeypadRecord& record : status.displays) {
            const KeypadColumn column = keypad_column(record);
            nlohmann::ordered_json values = nlohmann::ordered_json::array();
            for (const Message& value : column.values)
                values.push_back(value.render(catalogue_));
            keypads_.push_back({{"communication", column.communication.render(catalogue_)}, {"values", values}});
        }
        round_done(Unit::Keypad);
    }

    // True once printed_ reaches count; run_status uses it to stop the link and round_done to stop
    // printing.
    bool done() const { return printed_ >= options_.count; }

private:
    enum class Unit { None, PowerSupply, Camera, Keypad };

    // A round ends with the last unit polled in it, or with the poll when there are none.
    void round_done(Unit unit)
    {
        // Example: with a power supply and a keypad attached, units_ is {PowerSupply, Keypad}, so
        // live_status and power_supply_status return here and only keypad_status prints. Nothing
        // prints while the GSM answer is still due or after count snapshots.
        const Unit last = units_.empty() ? Unit::None : units_.back();
        if (unit != last || waiting_for_gsm_ || done())
            return;
        // Incremented before printing, so the first snapshot is poll 1.
        ++printed_;
        if (options_.json)
            std::cout << json().dump() << std::endl;
        else
            print_text();
    }

    nlohmann::ordered_json json() const
    {
        nlohmann::ordered_json snapshot{{"poll", printed_}, {"logged_in", logged_in_}};
        nlohmann::ordered_json rows;
        for (int row = 0; row < kOnlineRowCount; ++row)
            if (rows_[row])
                rows[headers_[row]] = *rows_[row];
        // online stays JSON null rather than an empty object when no row has been set.
        snapshot["online"] = rows;
        snapshot["inputs"] = inputs_;
        if (!power_supply_.empty())
            snapshot["power_supply"] = power_supply_;
        if (!camera_.is_null())
            snapshot["camera"] = camera_;
        if (!keypads_.is_null())
            snapshot["keypads"] = keypads_;
        return snapshot;
    }

    void print_text() const
    {
        std::cout << "poll " << printed_ << "\n";
        for (int row = 0; row < kOnlineRowCount; ++row)
            if (rows_[row])
                std::cout << "  " << headers_[row] << ": " << *rows_[row] << "\n";
        std::cout << "  inputs:";
        for (std::size_t i = 0; i < inputs_.size(); ++i)
            std::cout << " in" << i + 1 << "=" << inputs_[i];
        std::cout << "\n";
        if (!power_supply_.empty())
            std::cout << "  power supply: " << power_supply_.dump() << "\n";
        if (!camera_.is_null())
            std::cout << "  camera: " << camera_.dump() << "\n";
        if (!keypads_.is_null())
            std::cout << "  keypads: " << keypads_.dump() << "\n";
        std::cout << std::flush;
    }

    const Catalogue& catalogue_;
    // Held by reference; the registration callback's shared pointer keeps the options alive for
    // the whole run.
    const StatusOptions& options_;
    std::vector<std::string> headers_;
    SessionInfo session_;
    std::vector<Unit> units_;
    bool waiting_for_gsm_ = false;
    int printed_ = 0;
    // One slot per online row, filled by live_status and gsm_status; an empty optional means the
    // row was never reported.
    std::array<std::optional<std::string>, kOnlineRowCount> rows_;
    bool logged_in_ = false;
    std::vector<std::string> inputs_;
    nlohmann::ordered_json power_supply_ = nlohmann::ordered_json::object();
    // Null until the first camera report, which is how the output leaves out units never reported;
    // keypads_ works the same way.
    nlohmann::ordered_json camera_;
    nlohmann::ordered_json keypads_;
};

int run_status(const Context& context, const StatusOptions& options)
{
    // Status texts go to standard error: standard output carries the snapshots.
    ProgressObserver observer(context.catalogue, 0, std::cerr);
    auto snapshots = std::make_shared<Snapshots>(context.catalogue, options);
    ModuleLink link(observer, options.port, snapshots);
    // If either step fails, the command returns kFailed before the sink is started.
    if (!link.open() || !link.connect(options.wait_seconds))
        return kFailed;
    // start needs the session that exists only after connect, and it must run before the link is
    // driven so units_ and the GSM wait are set for the first round.
    snapshots->start(link.worker().session());
    // This matches the flag that start sets: without this request the GSM wait would never clear
    // and no snapshot would print.
    if (model_info(link.worker().session().identity.model_code).phone_queries)
        link.worker().enqueue(op::kGsmStatus);
    // Runs until the sink has printed count snapshots or the link stops on its own.
    link.run_while([&] { return !snapshots->done(); });
    link.close();
    // Failure is checked first, so the connection-lost text is printed only when the link ended
    // without failing but short of count snapshots.
    if (link.failed())
        return kFailed;
    if (!snapshots->done()) {
        std::cerr << context.catalogue.text(ids::kConnectionLost) << std::endl;
        return kFailed;
    }
    return kSuccess;
}

// Order 22 sets its place among the subcommands when main sorts the registry.
const CommandRegistration registration{22, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<StatusOptions>();
    auto* command = app.add_subcommand(
        "status", "Wait for a module and print its live status as the \"Online\" page shows it, one snapshot "
                  "per answered poll, with the attached units");
    add_port_option(*command, options->port);
    command->add_option("--count", options->count, "Snapshots to print")->check(CLI::PositiveNumber)->capture_default_str();
    command->add_flag("--json", options->json, "One JSON object per snapshot and line");
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    command->callback([&context, options] { context.exit_code = run_status(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
