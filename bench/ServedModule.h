#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "link/CommPort.h"
#include "platform/Pty.h"
#include "sim/PtyRunner.h"
#include "sim/SimModule.h"

namespace lumtar::bench {

// A simulated module served in real time on a pseudo-terminal by a thread of its own, and the
// program's open port on it. ready() is false when no pseudo-terminal could be had.
class ServedModule {
public:
    explicit ServedModule(sim::SimModule& module)
    {
        if (pty_.open() != 0)
            return;
        thread_ = std::thread([this, &module] { sim::PtyRunner(module, pty_).run([this] { return stop_.load(); }); });
        port = std::make_shared<TCommPort>();
        port->set_port_name(pty_.slave_path());
        port->open();
    }
    ~ServedModule()
    {
        if (port)
            port->close();
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    ServedModule(const ServedModule&) = delete;
    ServedModule& operator=(const ServedModule&) = delete;

    bool ready() const { return port != nullptr; }
    const std::string& device() const { return pty_.slave_path(); }

    std::shared_ptr<TCommPort> port;

private:
    Pty pty_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lumtar::bench
