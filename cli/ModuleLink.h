#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/DataCall.h"
#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "status/StatusSink.h"

namespace lumtar::cli {

// The serial device option of the commands that talk to a module (required).
CLI::Option* add_port_option(CLI::App& command, std::string& port);
// How long such a command waits for the module to announce itself (0: for ever).
CLI::Option* add_wait_option(CLI::App& command, int& wait_seconds);

// One session with a module for a command that runs a few operations and ends: the worker's
// steps run on the command's own thread, so nothing else touches the port meanwhile.
class ModuleLink {
public:
    // The live-status readers report to status; by default nothing is shown of them.
    ModuleLink(LinkObserver& observer, std::string device,
               std::shared_ptr<StatusSink> status = std::make_shared<StatusSink>());
    ~ModuleLink();

    // False, with the serial error on standard error, when the port cannot be opened.
    bool open();
    Komunikacja& worker() { return *worker_; }
    // Waits until the module announces itself and opens the session; false after the given
    // number of seconds (0: wait as long as it takes) or on a serial error. With --dial the
    // session then continues over the call, false when the call failed.
    bool connect(int wait_seconds);
    // Queues the codes and runs the worker until it idles again with nothing queued; false when
    // the session broke off on the way.
    bool run(std::initializer_list<int> codes);
    // Runs the worker's steps while go_on() says so and the session lasts; false when the
    // session ended (the module fell silent) or the port failed.
    bool run_while(const std::function<bool()>& go_on);
    // A serial error or another failure was told on the way.
    bool failed() const { return failed_; }
    // Says goodbye and ends the session.
    void close();

private:
    // Runs work, telling a serial error or any other failure as an error box; false then.
    template <class Work>
    bool guarded(Work&& work);
    void tell_failure(const Message& text);

    LinkObserver& observer_;
    std::string device_;
    std::shared_ptr<StatusSink> status_;
    SystemClock clock_;
    std::shared_ptr<TCommPort> port_;
    // The data call's side, when --dial is given; they outlive the worker that uses them.
    TerminalModemSink modem_sink_;
    std::shared_ptr<ModemCall> call_ = std::make_shared<ModemCall>();
    std::unique_ptr<Komunikacja> worker_;
    bool session_open_ = false;
    bool failed_ = false;
};

}  // namespace lumtar::cli
