// Event log speed: 1000 long records read from the simulated module over a pseudo-terminal at
// the wire rate of 9600 baud (10 bits per byte), in real time, and their decoding. Goals: the
// read within 10 % of the time the bytes take on the wire, the decoding of 1000 records under
// 1 ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/Catalogue.h"
#include "bench/ServedModule.h"
#include "events/EventDecoding.h"
#include "events/EventOperations.h"
#include "events/EventSink.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "link/Session.h"
#include "sim/EventMemory.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "status/StatusSink.h"

namespace {

using namespace lumtar;
using Steady = std::chrono::steady_clock;

constexpr std::uint32_t kBaud = 9600;
constexpr std::size_t kRecords = 1000;
constexpr int kDecodeRounds = 200;

double ms_between(Steady::time_point from, Steady::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class QuietObserver final : public LinkObserver {
public:
    void status(int, const Message&) override {}
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind, const Message&, const Message&) override {}
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}
};

// Keeps the records and notes when they were handed over.
class TimingSink final : public EventSink {
public:
    EventLog log;
    Steady::time_point handed_over{};

    void events_read(const EventLog& read) override
    {
        handed_over = Steady::now();
        log = read;
    }
};

void report_decoding(const EventLog& log)
{
    Catalogue catalogue;
    catalogue.set_language(2);
    std::size_t rows = 0;
    const auto start = Steady::now();
    for (int round = 0; round < kDecodeRounds; ++round)
        rows += decode_log(log, catalogue).size();
    const double each_ms = ms_between(start, Steady::now()) / kDecodeRounds;
    std::printf("decode: %zu records in %.3f ms (mean of %d; goal < 1 ms)\n", rows / kDecodeRounds, each_ms,
                kDecodeRounds);
}

}  // namespace

int main()
{
    sim::SimOptions options;
    options.model = 2;
    options.announce_period_ms = 200;
    options.wire_baud = kBaud;
    sim::SimModule module(options, sim::steady_now_ms());
    sim::EventMemory memory(options, sim::generated_events(options.model, kRecords));
    memory.attach(module);
    bench::ServedModule served(module);
    if (!served.ready()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }

    SystemClock clock;
    QuietObserver observer;
    TimingSink sink;
    const std::shared_ptr<TCommPort> port = served.port;
    Komunikacja worker(clock, observer, port);
    install_status_readers(worker, std::make_shared<StatusSink>());
    install_event_operations(worker, sink);

    int result = 1;
    if (worker.connect(10'000) == Komunikacja::Connect::Opened) {
        worker.enqueue(op::kReadEvents);
        worker.step();  // the idle round, which takes the read from the queue
        const auto start = Steady::now();
        worker.step();  // the read
        // "v" out; "E", "V", the count and the records in.
        const std::size_t bytes = 1 + 4 + kRecords * 10;
        const double wire_ms = static_cast<double>(bytes) * 10.0 * 1000.0 / kBaud;
        const double read_ms = ms_between(start, sink.handed_over);
        const bool whole = sink.log.count() == kRecords && sink.log.bytes == memory.records();
        std::printf("read:   %zu long records %s over %s at %u baud\n", sink.log.count(), whole ? "whole" : "FAILED",
                    served.device().c_str(), kBaud);
        std::printf("        %zu bytes on the wire take %.0f ms; the read took %.0f ms: ratio %.3f (goal <= 1.10)\n",
                    bytes, wire_ms, read_ms, read_ms / wire_ms);
        report_decoding(sink.log);
        result = whole ? 0 : 1;
        say_goodbye(*port, clock);
        worker.finish_session();
    } else {
        std::fprintf(stderr, "the simulated module did not announce itself\n");
    }
    return result;
}
