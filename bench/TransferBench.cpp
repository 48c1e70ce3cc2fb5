// Configuration transfer speed: a model-5 configuration written to and read from the simulated
// module over a pseudo-terminal, in real time. The write is paced by the module's minimum of
// 5 ms per byte, so its floor is 2287 x 5 ms; the goal is to stay within 5 % of it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/ServedModule.h"
#include "config/CodePage.h"
#include "transfer/ConfigOperations.h"
#include "transfer/ConfigWrite.h"
#include "config/ModuleIdentification.h"
#include "config/PackedImage.h"
#include "transfer/PlainConfigurationHost.h"
#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "link/Session.h"
#include "sim/ConfigMemory.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "status/StatusSink.h"

namespace {

using namespace lumtar;
using Steady = std::chrono::steady_clock;

double ms_between(Steady::time_point from, Steady::time_point to)
{
    // Double milliseconds keep fractions. A time point that was never set counts from the clock's
    // epoch, so the result is meaningless.
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes when the image starts to travel (the "recording" status) and when the transfer is over
// (the gauge hidden).
class TimingObserver final : public LinkObserver {
public:
    // Each time point is overwritten on every matching notice, so after an operation it holds that
    // operation's latest moment.
    Steady::time_point recording{};
    Steady::time_point gauge_hidden{};
    Steady::time_point password_accepted{};

    void status(int panel, const Message& text) override
    {
        // Only panel 0 carries the statuses that are timed.
        if (panel != 0)
            return;
        if (text.first_key() == ids::kRecording)
            recording = Steady::now();
        if (text.first_key() == ids::kPasswordAccepted)
            password_accepted = Steady::now();
    }
    void gauge_visible(bool visible) override
    {
        // Only the hiding is noted, because that marks the end of a transfer.
        if (!visible)
            gauge_hidden = Steady::now();
    }
    void gauge(int) override {}
    void message_box(BoxKind, const Message&, const Message&) override {}
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}
};

// What one plain 5 ms sleep takes on this machine: the write cannot pace more finely.
double plain_sleep_ms(SystemClock& clock, int rounds)
{
    const auto start = Steady::now();
    for (int i = 0; i < rounds; ++i)
        clock.sleep_ms(ConfigWrite::kStreamPaceMs);
    // This gives the mean per sleep: 400 rounds taking 2040 ms give 5.1 ms.
    return ms_between(start, Steady::now()) / rounds;
}

bool run_operation(Komunikacja& worker, int code)
{
    worker.enqueue(code);
    // Success here only means the worker ran, so callers also check the operation's own outcome.
    return worker.run_until_idle(50);
}

}  // namespace

int main(int argc, char** argv)
{
    // Write runs: the first argument, 3 by default.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    sim::SimOptions options;
    options.model = 5;
    options.announce_period_ms = 200;
    sim::SimModule module(options, sim::steady_now_ms());
    sim::ConfigMemory memory(options);
    memory.attach(module);
    bench::ServedModule served(module);
    if (!served.ready()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }

    SystemClock clock;
    TimingObserver observer;
    const std::shared_ptr<TCommPort> port = served.port;
    Komunikacja worker(clock, observer, port);
    // The host starts with an empty image; the returned state is kept to read each operation's
    // outcome later.
    PlainConfigurationHost host(ConfigImage(), CodePage::standard());
    const auto state = install_configuration_operations(worker, host, CodePage::standard());

    install_status_readers(worker, std::make_shared<StatusSink>());

    int result = 1;
    if (worker.connect(10'000) == Komunikacja::Connect::Opened) {
        ConfigImage image = host.image();
        // The image takes on the connected module's identity before any read or write uses it.
        adopt_module(image, worker.session());
        host.set_image(image);
        // The length comes from the simulated memory, so the floor follows the model: 2287 bytes x
        // 5 ms give 11435 ms.
        const std::size_t length = memory.image().size();
        std::printf("model 5 configuration, %zu bytes, over %s\n", length, served.device().c_str());

        const auto read_start = Steady::now();
        const bool read_ran = run_operation(worker, op::kReadConfig);
        std::printf("read:  %s, %.0f ms from the request (the image after the password: %.0f ms)\n",
                    read_ran && state->last_read() == ReadOutcome::Read ? "complete" : "FAILED",
                    ms_between(read_start, observer.gauge_hidden),
                    ms_between(observer.password_accepted, observer.gauge_hidden));

        const double floor_ms = static_cast<double>(length * ConfigWrite::kStreamPaceMs);
        std::printf("write: the floor is %zu x %u ms = %.0f ms\n", length, ConfigWrite::kStreamPaceMs, floor_ms);
        // Any run that fails sets the result back to 1; reads do not affect the exit code.
        result = 0;
        for (int run = 1; run <= runs; ++run) {
            const auto write_start = Steady::now();
            const bool saved = run_operation(worker, op::kWriteConfig) && state->last_write() == WriteOutcome::Saved;
            // The image travels after the 100 ms settling pause that follows the "recording" status.
            const double stream_ms = ms_between(observer.recording, observer.gauge_hidden) - 100.0;
            // Stream time is compared with the floor: 11600 ms against 11435 ms prints +1.44 % and
            // 5.072 ms per byte.
            std::printf("  run %d: %s, %.0f ms from the request; image and checksum reply %.0f ms: %+.2f %% "
                        "over the floor, %.3f ms per byte\n",
                        run, saved ? "checksum confirmed" : "FAILED", ms_between(write_start, observer.gauge_hidden),
                        stream_ms, (stream_ms / floor_ms - 1.0) * 100.0, stream_ms / static_cast<double>(length));
            if (!saved)
                result = 1;
        }
        std::printf("a plain %u ms sleep takes %.3f ms on this machine (mean of 400)\n", ConfigWrite::kStreamPaceMs,
                    plain_sleep_ms(clock, 400));
        // The goodbye bytes go out on the shared port before the worker ends its session.
        say_goodbye(*port, clock);
        worker.finish_session();
    } else {
        std::fprintf(stderr, "the simulated module did not announce itself\n");
    }
    return result;
}
