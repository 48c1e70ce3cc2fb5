// Recorded conversations with a module: the session opening, one idle poll and a configuration
// read. Each file in data/exchange-*.txt is a transcript (see support/ByteTranscript.h):
//   > 74            bytes the program sent, in hex, at most 32 a line
//   < 54 01 ...     bytes the program read from the module, in hex
// consecutive lines of one direction being one piece, '#' lines comments. The replay answers
// the program with the module's pieces, each once the program has sent what stands before it,
// and fails on the first byte the program sends differently. All in virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "GoldenFiles.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModuleIdentification.h"
#include "config/PhoneNumbers.h"
#include "link/Komunikacja.h"
#include "platform/Clock.h"
#include "sim/ConfigMemory.h"
#include "sim/LoopbackDevice.h"
#include "sim/SimModule.h"
#include "status/StatusReaders.h"
#include "support/ByteTranscript.h"
#include "support/RecordingObserver.h"
#include "transfer/ConfigOperations.h"
#include "transfer/PlainConfigurationHost.h"

namespace lumtar::golden {
namespace {

using test::ReplayDevice;
using test::Transcript;

// Answers No to every question and remembers the texts of the boxes.
// The worker with the configuration operations on a port over the given device.
struct Conversation {
    template <typename MakeDevice>
    explicit Conversation(MakeDevice make_device)
        : port(std::make_shared<TCommPort>(make_device(clock))), worker(clock, observer, port)
    {
        port->open();
        state = install_configuration_operations(worker, host, CodePage::standard());
        install_status_readers(worker, observer.status_sink());
    }

    // Waits for the module, opens the session and reads the configuration, as the read command
    // does. False when a step did not get through.
    bool open_and_read()
    {
        if (worker.connect(60'000) != Komunikacja::Connect::Opened)
            return false;
        ConfigImage image = host.image();
        adopt_module(image, worker.session());
        host.set_image(image);
        worker.enqueue(op::kReadConfig);
        return worker.run_until_idle(100);
    }

    VirtualClock clock;
    test::RecordingObserver observer;
    PlainConfigurationHost host{ConfigImage(), CodePage::standard()};
    std::shared_ptr<TCommPort> port;
    Komunikacja worker;
    std::shared_ptr<TransferState> state;
};

struct Exchange {
    const char* file;
    int model;
    const char* version;
    const char* phone_firmware;  // empty: the model is not asked
    bool password;               // the read sends the password "482C"
};

const Exchange kExchanges[] = {
    {"exchange-model2.txt", 2, "3.71", "10.01.112", true},
    {"exchange-model0.txt", 0, "2.50", "", false},
};

sim::SimOptions simulated(const Exchange& exchange)
{
    sim::SimOptions options;
    options.model = exchange.model;
    options.version = exchange.version;
    return options;
}

// What the simulator's memory holds (sim/InitialMemory.cpp), as the read image must show it.
void expect_read_image(const ConfigImage& image, const Exchange& exchange)
{
    EXPECT_EQ(image.model_code(), exchange.model);
    EXPECT_EQ(phone_number_text(image.record(BlockId::Phones, 0)), "+48601234567");
    EXPECT_EQ(phone_number_text(image.record(BlockId::Phones, 1)), "601765432");
    EXPECT_EQ(image.view(BlockId::Options).text(fields::options::sim_pin), "1234");
    EXPECT_EQ(image.view(BlockId::Options).get(fields::options::entry_time), 30000u);
    EXPECT_EQ(image.view(BlockId::TestText).text(fields::slot::test_text), "Test Vexa OK");
    EXPECT_EQ(image.view(BlockId::SmsCentreText).text(fields::slot::sms_centre_text), "+48601000310");
    if (exchange.model == 0) {
        EXPECT_EQ(image.record(BlockId::InputTexts, 0).text(fields::slot::input_text), "Alarm wejscie 1");
    } else {
        EXPECT_EQ(image.record(BlockId::ExtendedInputTexts, 0).text(fields::slot::extended_input_text),
                  "Alarm wejscie 1");
        EXPECT_EQ(image.view(BlockId::Modem).text(fields::modem::password), "482C");
    }
}

// For a failure message: the first line of the transcript text that differs.
std::string first_different_line(const std::string& now, const std::string& recorded)
{
    std::istringstream a(now);
    std::istringstream b(recorded);
    std::string line_a;
    std::string line_b;
    for (int number = 1;; ++number) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b)
            return "same";
        if (!more_a || !more_b || line_a != line_b)
            return "line " + std::to_string(number) + " (without comments) is \"" + (more_a ? line_a : "") +
                   "\" instead of \"" + (more_b ? line_b : "") + "\"";
    }
}

TEST(GoldenExchange, ProgramSaysExactlyWhatWasRecordedAndDecodesTheModuleBytes)
{
    for (const Exchange& exchange : kExchanges) {
        SCOPED_TRACE(exchange.file);
        const Transcript transcript = Transcript::parse(read_text(data_path(exchange.file)));
        ASSERT_FALSE(transcript.pieces.empty());
        const std::vector<std::uint8_t> sent = transcript.all(Transcript::From::Program);
        // The read request, with the password for the stream form, is the last thing said.
        const std::string tail = exchange.password ? "r482C" : "r";
        ASSERT_GE(sent.size(), tail.size());
        EXPECT_EQ(std::string(sent.end() - static_cast<std::ptrdiff_t>(tail.size()), sent.end()), tail);

        auto outcome = std::make_shared<ReplayDevice::Outcome>();
        Conversation conversation(
            [&](Clock& clock) { return std::make_unique<ReplayDevice>(transcript, clock, outcome); });
        const bool through = conversation.open_and_read();
        EXPECT_EQ(outcome->first_difference, "");
        EXPECT_EQ(outcome->sent, outcome->expected_sent);
        EXPECT_EQ(outcome->read, outcome->expected_read);
        ASSERT_TRUE(through);

        const SessionInfo& session = conversation.worker.session();
        EXPECT_EQ(session.identity.model_code, exchange.model);
        EXPECT_EQ(session.identity.version, exchange.version);
        EXPECT_TRUE(session.identity.model_recognised);
        EXPECT_EQ(session.phone_firmware, exchange.phone_firmware);
        EXPECT_FALSE(session.expander);
        EXPECT_FALSE(session.ps_variant);
        EXPECT_EQ(conversation.observer.opened.size(), 1u);
        EXPECT_EQ(conversation.observer.box_texts(), std::vector<int>{ids::kConfigReadBox});
        EXPECT_EQ(conversation.state->last_read(), ReadOutcome::Read);
        expect_read_image(conversation.host.image(), exchange);
    }
}

// The simulator and the program still hold the same conversation as recorded. When they no
// longer do and the change is meant, the new transcript is kept in the build folder to be
// reviewed and copied over the fixture.
TEST(GoldenExchange, SimulatorStillHoldsTheRecordedConversation)
{
    for (const Exchange& exchange : kExchanges) {
        SCOPED_TRACE(exchange.file);
        const sim::SimOptions options = simulated(exchange);
        sim::SimModule module(options);
        sim::ConfigMemory memory(options);
        memory.attach(module);
        Transcript live;
        Conversation conversation([&](Clock& clock) {
            return std::make_unique<test::RecordingDevice>(std::make_unique<sim::LoopbackDevice>(module, clock),
                                                           live);
        });
        ASSERT_TRUE(conversation.open_and_read());
        EXPECT_EQ(conversation.state->last_read(), ReadOutcome::Read);

        const std::string recorded = Transcript::parse(read_text(data_path(exchange.file))).text();
        const std::string now = live.text();
        EXPECT_TRUE(now == recorded) << first_different_line(now, recorded) << "; now written to "
                                     << keep_actual(exchange.file, now);
    }
}

TEST(GoldenExchange, TranscriptTextIsReadStrictly)
{
    const Transcript ok = Transcript::parse("# opening\n< 41 54\n< 2b\n\n> 74\n< 54\n");
    ASSERT_EQ(ok.pieces.size(), 3u);
    EXPECT_EQ(ok.pieces[0].bytes, (std::vector<std::uint8_t>{0x41, 0x54, 0x2B}));
    EXPECT_EQ(ok.pieces[0].line, 2);
    EXPECT_EQ(ok.pieces[1].from, Transcript::From::Program);
    EXPECT_EQ(ok.pieces[2].line, 6);
    EXPECT_EQ(ok.text(), "< 41 54 2b\n> 74\n< 54\n");

    for (const char* bad : {"> 7\n", "> 174\n", "> zz\n", "<\n", "x 74\n", "> 74 0x54\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Transcript::parse(bad), std::runtime_error);
    }
}

}  // namespace
}  // namespace lumtar::golden
