#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "transfer/ConfigOperations.h"
#include "config/ModuleIdentification.h"
#include "transfer/PlainConfigurationHost.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "platform/Clock.h"
#include "sim/ConfigMemory.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "support/LoopbackPort.h"
#include "support/RecordingObserver.h"

namespace lumtar::transfer_test {

using test::RecordingObserver;

// A worker with the configuration operations, on a port whose far end is a simulated module
// with its configuration memory, all in virtual time. The host holds a plain image.
struct TransferRig {
    explicit TransferRig(sim::SimOptions options = {}, sim::MemoryFaults faults = {})
        : module(options), memory(options, faults), port(test::loopback_port(module, clock, device)),
          host(ConfigImage(), CodePage::standard()), worker(clock, observer, port)
    {
        memory.attach(module);
        port->open();
        state = install_configuration_operations(worker, host, CodePage::standard());
        install_status_readers(worker, observer.status_sink());
    }

    // Waits for the module and opens the session; the host's image takes the module's model.
    void open_session()
    {
        ASSERT_EQ(worker.connect(60'000), Komunikacja::Connect::Opened);
        ConfigImage image = host.image();
        adopt_module(image, worker.session());
        host.set_image(image);
    }

    // Queues the codes and runs the worker until it is idle again with nothing queued.
    void run(std::initializer_list<int> codes)
    {
        for (int code : codes)
            worker.enqueue(code);
        EXPECT_TRUE(worker.run_until_idle(100)) << "the worker did not come back to idling";
    }

    VirtualClock clock;
    sim::SimModule module;
    sim::ConfigMemory memory;
    sim::LoopbackDevice* device = nullptr;
    std::shared_ptr<TCommPort> port;
    RecordingObserver observer;
    PlainConfigurationHost host;
    Komunikacja worker;
    std::shared_ptr<TransferState> state;
};

}  // namespace lumtar::transfer_test
