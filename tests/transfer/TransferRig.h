#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ConfigOperations.h"
#include "config/ModuleIdentification.h"
#include "config/PlainConfigurationHost.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "platform/Clock.h"
#include "sim/ConfigMemory.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"

namespace lumtar::transfer_test {

// Keeps what the transfers show, and answers the retry questions from a script (No when the
// script has run out).
class TransferObserver final : public LinkObserver {
public:
    struct Box {
        BoxKind kind;
        Message title;
        Message text;
    };
    struct Question {
        BoxKind icon;
        Message title;
        Message text;
    };

    std::deque<bool> answers;
    std::vector<int> statuses;  // first keys, panel 0
    std::vector<int> gauges;
    std::vector<Box> boxes;
    std::vector<Question> questions;
    std::vector<int> log;

    void status(int panel, const Message& text) override
    {
        if (panel == 0)
            statuses.push_back(text.first_key());
    }
    void gauge_visible(bool) override {}
    void gauge(int percent) override { gauges.push_back(percent); }
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        boxes.push_back({kind, title, text});
    }
    bool question(BoxKind icon, const Message& title, const Message& text) override
    {
        questions.push_back({icon, title, text});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void connection_log(const Message& text) override { log.push_back(text.first_key()); }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

    std::vector<int> box_texts() const
    {
        std::vector<int> keys;
        for (const Box& box : boxes)
            keys.push_back(box.text.first_key());
        return keys;
    }
    bool shown(int key) const
    {
        return std::find(statuses.begin(), statuses.end(), key) != statuses.end();
    }
};

// A worker with the configuration operations, on a port whose far end is a simulated module
// with its configuration memory, all in virtual time. The host holds a plain image.
struct TransferRig {
    explicit TransferRig(sim::SimOptions options = {}, sim::MemoryFaults faults = {})
        : module(options), memory(options, faults), port(make_port()),
          host(ConfigImage(), CodePage::standard()), worker(clock, observer, port)
    {
        memory.attach(module);
        port->open();
        state = install_configuration_operations(worker, host, CodePage::standard());
    }

    std::shared_ptr<TCommPort> make_port()
    {
        auto loopback = std::make_unique<sim::LoopbackDevice>(module, clock);
        device = loopback.get();
        return std::make_shared<TCommPort>(std::move(loopback));
    }

    // Waits for the module and opens the session; the host's image takes the module's model.
    void open_session()
    {
        std::optional<RawIdentity> identity;
        for (int round = 0; round < 600 && !identity; ++round)
            identity = worker.wait_round();
        ASSERT_TRUE(identity.has_value());
        worker.begin_session(*identity);
        ConfigImage image = host.image();
        adopt_module(image, worker.session());
        host.set_image(image);
    }

    // Queues the codes and runs the worker until it is idle again with nothing queued.
    void run(std::initializer_list<int> codes)
    {
        for (int code : codes)
            worker.enqueue(code);
        for (int i = 0; i < 100; ++i) {
            worker.step();
            if (worker.current_operation() == op::kIdle && worker.queue().empty())
                return;
        }
        FAIL() << "the worker did not come back to idling";
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::ConfigMemory memory;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    TransferObserver observer;
    PlainConfigurationHost host;
    Komunikacja worker;
    std::shared_ptr<TransferState> state;
};

}  // namespace lumtar::transfer_test
