#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/Komunikacja.h"
#include "modem/ModemOperations.h"
#include "modem/ModemSink.h"
#include "platform/Clock.h"
#include "sim/ConfigMemory.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModem.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"

namespace lumtar::modem_test {

using test::ObserverRecord;
using test::RecordingObserver;

constexpr const char* kNumber = "600100200";
constexpr const char* kCode = "482C";

// What the data-call operations told their sink, in order ("pin", "again", "dialling:1",
// "clear", "remote:5", "established", "ended", "timer:0"), and the scripted answers.
struct RecordingModemSink final : ModemSink {
    std::vector<std::string> calls;
    std::optional<std::string> pin;
    std::deque<bool> dial_answers;
    std::optional<SessionInfo> remote;
    std::function<void()> on_dialling;

    std::optional<std::string> sim_pin() override
    {
        calls.push_back("pin");
        return pin;
    }
    bool dial_again() override
    {
        calls.push_back("again");
        const bool answer = !dial_answers.empty() && dial_answers.front();
        if (!dial_answers.empty())
            dial_answers.pop_front();
        return answer;
    }
    void link_timer(bool running) override { calls.push_back(running ? "timer:1" : "timer:0"); }
    void dialling(bool on) override
    {
        calls.push_back(on ? "dialling:1" : "dialling:0");
        if (on && on_dialling)
            on_dialling();
    }
    void clear_log() override { calls.push_back("clear"); }
    void remote_module(const SessionInfo& info) override
    {
        remote = info;
        calls.push_back("remote:" + std::to_string(info.identity.model_code));
    }
    void call_established() override { calls.push_back("established"); }
    void call_ended() override { calls.push_back("ended"); }
};

inline sim::SimOptions model(int code)
{
    sim::SimOptions options;
    options.model = code;
    return options;
}

// A worker with the data-call operations on a port whose far end is a simulated module that
// turns into a modem after "m", with a remote module behind the call; all in virtual time.
struct ModemRig {
    explicit ModemRig(sim::ModemSetup setup = {}, sim::SimOptions options = model(2))
        : module(options), modem(options, std::move(setup)), memory(options),
          port(test::loopback_port(module, clock, device)), worker(clock, observer, port)
    {
        modem.attach(module);
        memory.attach(module);
        port->open();
        install_status_readers(worker, observer.status_sink());
        install_modem_operations(worker, sink, call);
    }

    // Opens the local module's session and forgets what the opening told the observer.
    void open_session()
    {
        ASSERT_EQ(worker.connect(60'000), Komunikacja::Connect::Opened);
        static_cast<ObserverRecord&>(observer) = ObserverRecord{};
        sent_before = module.received().size();
    }

    // Dials and runs until the worker idles again: locally after a failure, with the remote
    // poll after a success.
    void dial(std::string code = kCode)
    {
        worker.enqueue(op::kRemoteConnect, dial_argument({kNumber, std::move(code)}));
        EXPECT_TRUE(worker.run_until_idle(100)) << "the worker did not come back to idling";
    }

    void run(int code)
    {
        worker.enqueue(code);
        EXPECT_TRUE(worker.run_until_idle(100)) << "the worker did not come back to idling";
    }

    // What the program sent since the session opened.
    std::string sent() const
    {
        const sim::Bytes& received = module.received();
        return std::string(received.begin() + static_cast<std::ptrdiff_t>(sent_before), received.end());
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::SimModem modem;
    sim::ConfigMemory memory;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    RecordingObserver observer;
    RecordingModemSink sink;
    std::shared_ptr<ModemCall> call = std::make_shared<ModemCall>();
    Komunikacja worker;
    std::size_t sent_before = 0;
};

}  // namespace lumtar::modem_test
