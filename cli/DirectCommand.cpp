/*
 * Adds the sub-commands that send one direct command to a module over a serial port: set-time,
 * pin, sms, outputs, restart-codes and picture. All of them share one DirectOptions object and go
 * through run_direct. run_direct opens the port, installs the direct command operations with a
 * clock, waits for the module, queues the request and runs the worker until it idles.
 * CommandObserver passes the worker's output to a ProgressObserver, answers the restart question,
 * records whether the module answered, counts idle polls and writes a received picture to the
 * --output file.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "cli/ProgressObserver.h"
#include "config/CodePage.h"
#include "status/DirectCommands.h"
#include "status/StatusSink.h"

namespace lumtar::cli {

namespace {

// One instance serves every direct sub-command. port and wait_seconds are common to all of them,
// and each command reads only its own other fields. wait_seconds defaults to 60 and the help shows
// that default.
struct DirectOptions {
    std::string port;
    int wait_seconds = 60;
    std::string time;                  // set-time
    std::string text;                  // sms
    std::vector<std::string> outputs;  // outputs
    bool ring = false;
    bool yes = false;                  // restart-codes
    int picture = 1;                   // picture
    std::string file;
};

// Prints what the worker says and keeps how the command ended. The restart question is asked
// on the terminal unless --yes answered it already.
class CommandObserver final : public LinkObserver, public StatusSink {
public:
    CommandObserver(const Context& context, const DirectOptions& options)
        : catalogue_(context.catalogue), options_(options), printer_(context.catalogue, 0)
    {
    }

    void status(int panel, const Message& text) override { printer_.status(panel, text); }
    void gauge_visible(bool visible) override { printer_.gauge_visible(visible); }
    void gauge(int percent) override { printer_.gauge(percent); }
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        printer_.message_box(kind, title, text);
    }
    // With --yes the question is answered yes without a prompt. Otherwise only a line of exactly y
    // or Y counts as yes, so an empty line or the end of input means no.
    bool question(BoxKind, const Message& title, const Message& text) override
    {
        if (options_.yes)
            return true;
        std::cerr << title.render(catalogue_) << ": " << text.render(catalogue_) << " [y/N] " << std::flush;
        std::string answer;
        std::getline(std::cin, answer);
        return answer == "y" || answer == "Y";
    }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

    // answered_ starts false, so a command whose end is never reported, or is reported unanswered,
    // makes run_direct fail.
    void command_ended(int, bool answered) override { answered_ = answered; }
    // Each idle status adds one; module_still_answers compares the count before and after running
    // to tell whether a poll came back.
    void live_status(const IdleStatus&) override { ++polls_; }
    // The file is truncated and the whole picture is written to it. The stream is checked after
    // close, so a failed open, write or flush all end in the save error being printed and false
    // being returned.
    bool picture_received(const std::vector<std::uint8_t>& picture) override
    {
        std::ofstream out(options_.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
        out.close();
        if (!out) {
            std::cerr << catalogue_.text(ids::kFileSavingError) << ": " << options_.file << std::endl;
            return false;
        }
        return true;
    }

    bool answered() const { return answered_; }
    int polls() const { return polls_; }

private:
    const Catalogue& catalogue_;
    const DirectOptions& options_;
    ProgressObserver printer_;
    bool answered_ = false;
    int polls_ = 0;
};

using Request = std::function<bool(WorkerView&, LinkObserver&)>;

// "YYYY-MM-DD HH:MM:SS"; nothing when the text is not such a time.
std::optional<CalendarTime> parse_time(const std::string& text)
{
    // The trailing %c catches any text after the seconds: sscanf then returns 7 and the text is
    // refused. A missing field returns fewer than 6 and is refused too.
    CalendarTime time;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &time.year, &time.month, &time.day, &time.hour,
                    &time.minute, &time.second, &end) != 6)
        return std::nullopt;
    // Each field is checked only against its own range: month 1..12, day 1..31, hour 0..23, minute
    // and second 0..59. Any year is accepted.
    const bool valid = time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour <= 23 &&
                       time.minute <= 59 && time.second <= 59 && time.hour >= 0 && time.minute >= 0 && time.second >= 0;
    return valid ? std::optional(time) : std::nullopt;
}

// A command the module does not acknowledge (the output switch) is confirmed by the module's
// answer to the next idle poll: the only sign that it was there to hear it.
bool module_still_answers(ModuleLink& link, CommandObserver& observer)
{
    // The predicate given to run_while holds only while no new poll answer has arrived. Afterwards
    // a larger count confirms the module heard the command; otherwise status panel 0 shows the
    // not-answering message.
    const int before = observer.polls();
    link.run_while([&] { return observer.polls() == before; });
    if (observer.polls() > before)
        return true;
    observer.status(0, Message::key(ids::kModuleNotAnswering));
    return false;
}

// One session: the request is queued once the module is there, and the worker runs until it
// idles again. Fails when the module did not answer or reported a failure.
int run_direct(const Context& context, const DirectOptions& options, const Request& request,
               std::function<CalendarTime()> now = local_time_now, bool unacknowledged = false)
{
    // The observer is shared with ModuleLink and also handed to install_direct_commands, so one
    // object sees the link's status and the command's results.
    auto observer = std::make_shared<CommandObserver>(context, options);
    ModuleLink link(*observer, options.port, observer);
    if (!link.open())
        return kFailed;
    // The operations are installed before connect, with now as their clock; set-time may replace
    // it with a fixed time.
    install_direct_commands(link.worker(), observer, std::move(now));
    if (!link.connect(options.wait_seconds))
        return kFailed;
    const bool queued = request(link.worker(), *observer);
    // Short-circuiting keeps the order. Nothing runs if queueing failed, and the poll check
    // follows only a completed run of an unacknowledged command.
    const bool ran = queued && link.run({}) && (!unacknowledged || module_still_answers(link, *observer));
    // The link is closed whether the run succeeded or not; its failed state is still read after
    // closing.
    link.close();
    return ran && !link.failed() && observer->answered() ? kSuccess : kFailed;
}

// Creates one sub-command with the shared --port and --wait options. run is the command's body,
// and its result becomes the exit code.
CLI::App* direct_command(CLI::App& app, Context& context, const char* name, const char* description,
                         const std::shared_ptr<DirectOptions>& options, std::function<int()> run)
{
    auto* command = app.add_subcommand(name, description);
    add_port_option(*command, options->port);
    add_wait_option(*command, options->wait_seconds)->capture_default_str();
    // The callback keeps the options alive: the command line stores into them while it is read.
    command->callback([&context, options, run = std::move(run)] { context.exit_code = run(); });
    return command;
}

int set_time(const Context& context, const DirectOptions& options)
{
    // Without --time the clock is local_time_now. With --time the clock always returns the parsed
    // value.
    std::function<CalendarTime()> now = local_time_now;
    if (!options.time.empty()) {
        const std::optional<CalendarTime> chosen = parse_time(options.time);
        if (!chosen) {
            // A malformed --time is bad usage (2), and no port is opened.
            std::cerr << "set-time: expected --time \"YYYY-MM-DD HH:MM:SS\", not \"" << options.time << "\"" << std::endl;
            return kBadUsage;
        }
        now = [time = *chosen] { return time; };
    }
    return run_direct(context, options, queue_set_time, now);
}

int switch_outputs(const Context& context, const DirectOptions& options)
{
    // The set drops repeated box names. With --ring the ring box is added and ring_byte encodes
    // the set instead of output_byte; no names at all give an empty set.
    std::set<std::string, std::less<>> ticked(options.outputs.begin(), options.outputs.end());
    if (options.ring)
        ticked.insert(std::string(kRingBox));
    const std::uint8_t byte = options.ring ? ring_byte(ticked) : output_byte(ticked);
    // The final true marks the switch as unacknowledged, so success also needs a later idle poll
    // answer.
    return run_direct(
        context, options, [byte](WorkerView& worker, LinkObserver&) { return queue_outputs(worker, byte); },
        local_time_now, true);
}

int send_sms(const Context& context, const DirectOptions& options)
{
    // The UTF-8 command-line text is converted to the standard code page before it is queued.
    const std::string text = CodePage::standard().from_utf8(options.text);
    return run_direct(context, options, [text](WorkerView& worker, LinkObserver& observer) {
        return queue_send_sms(worker, observer, text);
    });
}

int fetch_picture(const Context& context, const DirectOptions& options)
{
    // Only the picture number goes into the request; the observer reads the output file name when
    // the picture arrives.
    const int picture = options.picture;
    return run_direct(context, options,
                      [picture](WorkerView& worker, LinkObserver&) { return queue_picture(worker, picture); });
}

const CommandRegistration registration{25, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<DirectOptions>();
    // o refers into the shared options that the run lambdas capture. It stays valid because each
    // callback made by direct_command holds the shared pointer.
    const DirectOptions& o = *options;
    auto* time = direct_command(app, context, "set-time", "Set the module's clock (default: the computer's time now)",
                                options, [&context, &o] { return set_time(context, o); });
    time->add_option("--time", options->time, "The time to set, \"YYYY-MM-DD HH:MM:SS\"");

    direct_command(app, context, "pin", "Make the module enter the SIM PIN of its configuration", options,
                   [&context, &o] { return run_direct(context, o, queue_set_pin); });

    auto* sms = direct_command(app, context, "sms", "Send a test SMS (20 characters at most) to the module's first number",
                               options, [&context, &o] { return send_sms(context, o); });
    sms->add_option("text", options->text, "The text")->required();

    auto* outputs = direct_command(app, context, "outputs",
                                   "Switch the outputs: the names of the ticked boxes, none for all off", options,
                                   [&context, &o] { return switch_outputs(context, o); });
    // CLI11 rejects any name that is not in kOutputBoxes before the callback runs.
    outputs->add_option("boxes", options->outputs, "Op O1 O2 awaria OUT5 OUT6 OUT7 OUT8")
        ->check(CLI::IsMember(std::vector<std::string>(kOutputBoxes.begin(), kOutputBoxes.end())));
    outputs->add_flag("--ring", options->ring, "Start the ringtone (Vexa5.0): Op, O1, O2, awaria and the ring box");

    auto* restart = direct_command(app, context, "restart-codes", "Reset the module's user codes (asks first)",
                                   options, [&context, &o] { return run_direct(context, o, queue_restart_codes); });
    restart->add_flag("--yes", options->yes, "Reset without asking");

    auto* picture = direct_command(app, context, "picture", "Fetch a picture of the camera module into a file", options,
                                   [&context, &o] { return fetch_picture(context, o); });
    // CLI::Range limits the picture number to 1..4 during the parse.
    picture->add_option("number", options->picture, "Picture 1..4")->required()->check(CLI::Range(1, 4));
    picture->add_option("-o,--output", options->file, "The JPEG file to write")->required();
}};

}  // namespace

}  // namespace lumtar::cli
