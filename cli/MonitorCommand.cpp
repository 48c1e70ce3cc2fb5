/*
 * Implements the "monitor" command. It opens a ModuleLink on the given port and passes one
 * PrintingObserver as both the link's observer and its status sink, so everything the worker
 * reports becomes printed lines. run_monitor steps the worker until the number of polls asked for
 * has been printed, SIGINT arrives, or the session ends. It then closes the link and turns the
 * outcome into the exit code. The SIGINT handler and the loop share only the atomic interrupted
 * flag.
 */
#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/ModuleLink.h"
#include "link/LinkObserver.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusSink.h"
#include "status/StatusText.h"

namespace lumtar::cli {

namespace {

// Atomic because the SIGINT handler sets it while the stepping loop reads it.
std::atomic<bool> interrupted{false};

struct MonitorOptions {
    std::string port;
    // A count of 0 never stops the loop, so it runs until the session ends or SIGINT.
    int count = 0;
    // Zero here keeps the --wait default at waiting for ever.
    int wait_seconds = 0;
};

// One digit per input, with values above 9 shown as '9'. For example, inputs {0, 3, 12} give
// "039".
std::string input_digits(const IdleStatus& status)
{
    std::string digits;
    for (int i = 0; i < status.input_count; ++i)
        digits += static_cast<char>('0' + std::min<int>(status.inputs[i], 9));
    return digits;
}

// The bits are written least significant first, so a byte of 5 with a count of 4 gives "1010".
std::string bits(std::uint8_t byte, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (byte >> i) & 1 ? '1' : '0';
    return text;
}

// Prints what the worker reports: each status text once, one line per answered poll and per
// unit message. Tells the command when the polls asked for are done or the session is over.
class PrintingObserver final : public LinkObserver, public StatusSink {
public:
    PrintingObserver(const Catalogue& catalogue, int count) : catalogue_(catalogue), count_(count) {}

    // Panel 0 has one slot and every other panel shares the second. A text that repeats the last
    // one in its slot is not printed again.
    void status(int panel, const Message& text) override
    {
        const std::string line = text.render(catalogue_);
        if (line == last_status_[panel == 0 ? 0 : 1])
            return;
        last_status_[panel == 0 ? 0 : 1] = line;
        print(line);
    }
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind, const Message& title, const Message& text) override
    {
        std::cerr << title.render(catalogue_) << ": " << text.render(catalogue_) << std::endl;
    }
    // Every question is answered No, so a monitor never agrees to a retry.
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

    void live_status(const IdleStatus& status) override
    {
        std::ostringstream line;
        // The poll counter goes up once per live-status report, and it is this counter that done()
        // checks.
        line << "poll " << ++polls_ << ": inputs " << input_digits(status);
        if (status.mains) {
            // When mains_text has no message for the value, the raw number is printed instead.
            const auto mains = mains_text(*status.mains);
            line << "  mains " << (mains ? mains->render(catalogue_) : std::to_string(*status.mains));
        }
        // The phone state is printed only when known. Its value then picks the off-hook or on-hook
        // text.
        if (status.off_hook)
            line << "  phone " << catalogue_.text(*status.off_hook ? ids::kOffHook : ids::kOnHook);
        // A DTMF value of 0 is treated as no key and left out. Any other value is printed as its
        // character.
        if (status.dtmf && *status.dtmf != 0)
            line << "  DTMF " << static_cast<char>(*status.dtmf);
        if (status.supply)
            line << "  supply " << supply_voltage_text(*status.supply);
        if (!status.complete)
            line << "  (incomplete)";
        print(line.str());
    }
    void gsm_status(const GsmStatus& status) override
    {
        std::ostringstream line;
        line << "gsm: " << catalogue_.text(status.logged_in ? ids::kLogged : ids::kNotLogged) << "  signal "
             << int(status.signal) << "  net "
             << (status.operator_name ? *status.operator_name : catalogue_.text(ids::kMissing));
        // GPRS and temperature are shown only for the extended status. The temperature also needs
        // has_temperature to be true.
        if (status.extended) {
            line << "  GPRS " << catalogue_.text(status.gprs ? ids::kActive : ids::kMissing);
            if (status.has_temperature())
                line << "  temp " << int(status.temperature);
        }
        print(line.str());
    }
    void power_supply_status(const PowerSupplyStatus& status) override
    {
        std::ostringstream line;
        line << "power supply: ";
        // A missing link or an absent supply both print as missing, and no failure bits are shown
        // then.
        if (status.link == PowerSupplyStatus::Link::Missing || !status.present()) {
            line << catalogue_.text(ids::kMissing);
        } else {
            line << catalogue_.text(ids::kActive) << "  failures " << bits(status.failures(), 7) << "  ac "
                 << status.ac_time();
        }
        print(line.str());
    }
    void camera_status(const CameraStatus& status) override
    {
        if (!status.present())
            print("camera: " + catalogue_.text(ids::kMissing));
        else
            print("camera: vision " + bits(status.vision, 4) + "  motion " + bits(status.motion, 4));
    }
    void keypad_status(const KeypadStatus& status) override
    {
        // The displays are numbered from 1 on the printed line.
        for (std::size_t d = 0; d < status.displays.size(); ++d) {
            const KeypadRecord& k = status.displays[d];
            std::ostringstream line;
            line << "keypad " << d + 1 << ": ";
            // A display that did not answer still gets its own line, so every display is accounted
            // for in each report.
            if (!k.answered) {
                line << catalogue_.text(ids::kMissing);
            } else {
                line << "I1 " << keypad_loop_text(k.loop1_ohms).render(catalogue_) << "  I2 "
                     << keypad_loop_text(k.loop2_ohms).render(catalogue_) << "  Uin "
                     << keypad_voltage_text(k.supply_centivolts) << "  "
                     << catalogue_.text(k.tamper_open ? ids::kOpened : ids::kClosed) << "  temp " << int(k.temperature);
            }
            print(line.str());
        }
    }

    // The polls asked for have been printed.
    bool done() const { return count_ > 0 && polls_ >= count_; }

private:
    // endl flushes each line, so output piped elsewhere still appears as each report comes in.
    static void print(const std::string& line) { std::cout << line << std::endl; }

    const Catalogue& catalogue_;
    const int count_;
    int polls_ = 0;
    std::string last_status_[2];
};

// The worker's steps run on this thread; an interrupt ends the monitor after the current step.
int run_monitor(const Context& context, const MonitorOptions& options)
{
    // The observer is held by a shared pointer because the link takes its status sink that way.
    // The same object also serves as the observer.
    auto observer = std::make_shared<PrintingObserver>(context.catalogue, options.count);
    ModuleLink link(*observer, options.port, observer);
    // Either failure has already been reported, through the observer or on standard error.
    if (!link.open() || !link.connect(options.wait_seconds))
        return kFailed;
    // Reset in case an earlier run in the same process left it set.
    interrupted = false;
    // The lambda captures nothing, so it converts to the plain function pointer that signal needs.
    std::signal(SIGINT, [](int) { interrupted = true; });
    link.run_while([&] { return !observer->done() && !interrupted; });
    // Restoring the default lets a later Ctrl-C during close end the process.
    std::signal(SIGINT, SIG_DFL);
    // Close runs before failed() is checked, since hanging up or saying goodbye can fail too.
    link.close();
    if (link.failed())
        return kFailed;
    // Asked for a number of polls, the session ending first is a lost session.
    if (options.count > 0 && !observer->done() && !interrupted) {
        std::cerr << context.catalogue.text(ids::kConnectionLost) << std::endl;
        return kFailed;
    }
    return kSuccess;
}

const CommandRegistration registration{21, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<MonitorOptions>();
    auto* command = app.add_subcommand(
        "monitor", "Wait for a module on a serial port, open a session and print its live status, "
                   "one line per answered poll");
    add_port_option(*command, options->port);
    command->add_option("--count", options->count, "Stop after this many answered polls (0: until the session ends)")
        ->check(CLI::NonNegativeNumber);
    add_wait_option(*command, options->wait_seconds);
    command->callback([&context, options] { context.exit_code = run_monitor(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
