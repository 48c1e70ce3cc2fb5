#include "cli/ModuleLink.h"

#include <iostream>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "link/Session.h"
#include "status/StatusReaders.h"

namespace lumtar::cli {

namespace {


// Bounds a run: every operation ends on its own time-outs, and an idle session polls forever.
constexpr int kMostSteps = 1000;

}  // namespace

CLI::Option* add_port_option(CLI::App& command, std::string& port)
{
    return command.add_option("--port", port, "Serial device, for example /dev/ttyUSB0 or a pseudo-terminal")
        ->required();
}

CLI::Option* add_wait_option(CLI::App& command, int& wait_seconds)
{
    return command
        .add_option("--wait", wait_seconds,
                    "Give up when no module has announced itself within this many seconds (0: wait forever)")
        ->check(CLI::NonNegativeNumber);
}

ModuleLink::ModuleLink(const Catalogue& catalogue, LinkObserver& observer, std::string device,
                       std::shared_ptr<StatusSink> status)
    : catalogue_(catalogue), observer_(observer), device_(std::move(device)), status_(std::move(status))
{
}

ModuleLink::~ModuleLink()
{
    close();
}

void ModuleLink::report(const ECommError& error) const
{
    std::cerr << catalogue_.text(ids::kSerialPortError) << error.describe() << std::endl;
}

bool ModuleLink::open()
{
    port_ = std::make_shared<TCommPort>();
    try {
        port_->set_port_name(device_);
        port_->open();
    } catch (const ECommError& error) {
        report(error);
        return false;
    }
    worker_ = std::make_unique<Komunikacja>(clock_, observer_, port_);
    install_status_readers(*worker_, status_);
    return true;
}

bool ModuleLink::connect(int wait_seconds)
{
    Komunikacja::Connect outcome = Komunikacja::Connect::NoModule;
    try {
        outcome = worker_->connect(static_cast<std::uint32_t>(wait_seconds) * 1000);
    } catch (const ECommError& error) {
        report(error);
        return false;
    }
    // A cable problem has been told through the observer already.
    if (outcome == Komunikacja::Connect::NoModule)
        std::cerr << catalogue_.text(ids::kNoModule) << std::endl;
    session_open_ = outcome == Komunikacja::Connect::Opened;
    return session_open_;
}

bool ModuleLink::run(std::initializer_list<int> codes)
{
    for (const int code : codes)
        worker_->enqueue(code);
    try {
        return worker_->run_until_idle(kMostSteps);
    } catch (const ECommError& error) {
        report(error);
    }
    return false;
}

bool ModuleLink::run_while(const std::function<bool()>& go_on)
{
    try {
        while (go_on() && worker_->session_continues())
            worker_->step();
        return worker_->session_continues();
    } catch (const ECommError& error) {
        report(error);
    }
    return false;
}

void ModuleLink::close()
{
    if (!session_open_)
        return;
    session_open_ = false;
    say_goodbye(*port_, clock_);
    worker_->finish_session();
}

}  // namespace lumtar::cli
