#include "cli/ModuleLink.h"

#include <iostream>

#include "app/catalogue/Catalogue.h"

namespace lumtar::cli {

namespace {

constexpr int kSerialError = 3;  // "Serial port error \nType:"
constexpr int kNoModule = 310;   // "No module found, try again"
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

ModuleLink::ModuleLink(const Catalogue& catalogue, LinkObserver& observer, std::string device)
    : catalogue_(catalogue), observer_(observer), device_(std::move(device))
{
}

ModuleLink::~ModuleLink()
{
    close();
}

void ModuleLink::report(const ECommError& error) const
{
    std::cerr << catalogue_.text(kSerialError) << error.describe() << std::endl;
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
    return true;
}

bool ModuleLink::connect(int wait_seconds)
{
    const std::uint64_t deadline = clock_.now_ms() + static_cast<std::uint64_t>(wait_seconds) * 1000;
    try {
        while (wait_seconds == 0 || clock_.now_ms() < deadline) {
            if (const std::optional<RawIdentity> identity = worker_->wait_round()) {
                worker_->begin_session(*identity);
                session_open_ = true;
                return true;
            }
        }
    } catch (const ECommError& error) {
        report(error);
        return false;
    }
    std::cerr << catalogue_.text(kNoModule) << std::endl;
    return false;
}

bool ModuleLink::run(std::initializer_list<int> codes)
{
    for (const int code : codes)
        worker_->enqueue(code);
    try {
        for (int step = 0; step < kMostSteps && worker_->session_continues(); ++step) {
            worker_->step();
            if (worker_->current_operation() == op::kIdle && worker_->queue().empty())
                return true;
        }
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
    try {
        port_->write_byte('e');
        port_->flush();
    } catch (const ECommError&) {
        // The line is gone already; there is nobody left to say goodbye to.
    }
    worker_->finish_session();
}

}  // namespace lumtar::cli
