/*
 * Gives a command a single session with a module, with the worker's steps run on the caller's
 * thread. The usual order is open, which creates the port and the Komunikacja worker, then
 * connect, then run or run_while, then close; the destructor also calls close. Every step that can
 * throw goes through guarded, which turns a serial error or any other exception into an error box
 * on the observer and sets failed_ for the command to check later.
 */
#include "cli/ModuleLink.h"

#include "base/MessageKeys.h"
#include "link/PortDoctor.h"
#include "link/Session.h"
#include "status/StatusReaders.h"

namespace lumtar::cli {

namespace {


// Bounds a run: every operation ends on its own time-outs, and an idle session polls forever.
constexpr int kMostSteps = 1000;

}  // namespace

// Because the option is required, parsing rejects a command that leaves it out.
CLI::Option* add_port_option(CLI::App& command, std::string& port)
{
    return command.add_option("--port", port, "Serial device, for example /dev/ttyUSB0 or a pseudo-terminal")
        ->required();
}

// NonNegativeNumber rejects negative waits at parse time.
CLI::Option* add_wait_option(CLI::App& command, int& wait_seconds)
{
    return command
        .add_option("--wait", wait_seconds,
                    "Give up when no module has announced itself within this many seconds (0: wait forever)")
        ->check(CLI::NonNegativeNumber);
}

ModuleLink::ModuleLink(LinkObserver& observer, std::string device,
                       std::shared_ptr<StatusSink> status)
    : observer_(observer), device_(std::move(device)), status_(std::move(status))
{
}

// Closing here means a session still open is ended even when the command returns early.
ModuleLink::~ModuleLink()
{
    close();
}

// Through the observer, which ends a progress bar before it prints.
void ModuleLink::tell_failure(const Message& text)
{
    // failed_ is never cleared again, so one failure marks the whole run.
    failed_ = true;
    observer_.message_box(BoxKind::Error, Message::key(ids::kErrorTitle), text);
}

// A false returned by the work itself is passed through unchanged. False after a caught exception
// means the failure has already been shown.
template <class Work>
bool ModuleLink::guarded(Work&& work)
{
    try {
        return work();
    } catch (const ECommError& error) {
        tell_failure(serial_error_report(error));
    } catch (...) {
        tell_failure(unexpected_failure(std::current_exception()));
    }
    return false;
}

bool ModuleLink::open()
{
    // The port is created first so that errors from set_port_name and open are caught by guarded.
    // The worker is built only after the port has opened.
    port_ = std::make_shared<TCommPort>();
    const bool opened = guarded([&] {
        port_->set_port_name(device_);
        port_->open();
        return true;
    });
    if (!opened)
        return false;
    worker_ = std::make_unique<Komunikacja>(clock_, observer_, port_);
    install_status_readers(*worker_, status_);
    return true;
}

bool ModuleLink::connect(int wait_seconds)
{
    Komunikacja::Connect outcome = Komunikacja::Connect::NoModule;
    const bool waited = guarded([&] {
        // Seconds are turned into milliseconds, so 60 becomes 60000. A wait of 0 stays 0, which
        // the header describes as waiting for as long as it takes.
        outcome = worker_->connect(static_cast<std::uint32_t>(wait_seconds) * 1000);
        return true;
    });
    // A module that did not hear us has been told of through the observer already.
    if (waited && outcome == Komunikacja::Connect::NoModule)
        observer_.message_box(BoxKind::Error, Message::key(ids::kErrorTitle), silent_port_report(device_));
    // Only the Opened outcome counts as a session. Any other outcome leaves close with nothing to
    // do.
    session_open_ = waited && outcome == Komunikacja::Connect::Opened;
    if (session_open_ && dial_options().requested())
        return guarded([&] { return dial_remote(*worker_, modem_sink_, call_, kMostSteps); });
    return session_open_;
}

bool ModuleLink::run(std::initializer_list<int> codes)
{
    for (const int code : codes)
        worker_->enqueue(code);
    return guarded([&] { return worker_->run_until_idle(kMostSteps); });
}

bool ModuleLink::run_while(const std::function<bool()>& go_on)
{
    return guarded([&] {
        // go_on is checked before each step. The final return is true when go_on stopped the loop
        // while the session was still going.
        while (go_on() && worker_->session_continues())
            worker_->step();
        return worker_->session_continues();
    });
}

void ModuleLink::close()
{
    // The flag is cleared before anything is sent, so a second close, such as the one from the
    // destructor, does nothing.
    if (!session_open_)
        return;
    session_open_ = false;
    // A call still standing is hung up first: the goodbye is for the local module.
    if (worker_->data_call_mode()) {
        worker_->enqueue(op::kRemoteDisconnect);
        guarded([&] { return worker_->run_until_idle(kMostSteps); });
    }
    // The goodbye goes out even when hanging up failed, since that failure was already caught by
    // guarded.
    say_goodbye(*port_, clock_);
    worker_->finish_session();
}

}  // namespace lumtar::cli
