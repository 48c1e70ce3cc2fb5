/*
 * Checks the window's serial link against lumtar-sim running on a pseudo-terminal: opening and
 * closing sessions, open failures with their reasons, the port scan, the demo module, and closing
 * while a question is pending. start() builds the window, type() fills in the port box, and
 * commands are triggered by name. Session state is read through link(): hasWorker, portOpen,
 * scanning, closing, sessionActive, chosenDevice and lastIdentity. A close finishes
 * asynchronously, so the tests wait on panel 0 showing the port-closed text before verifyClosed()
 * checks the whole closed state. Port scans are replaced through setPortScan() with fixed device
 * lists, so their outcome does not depend on the machine's ports.
 */
#include <QLabel>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "WindowTestSupport.h"
#include "app/ActivityIndicator.h"
#include "app/DemoModule.h"
#include "app/PieGauge.h"
#include "link/Komunikacja.h"
#include "link/Operations.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

// The handshake alone takes over two seconds, and the simulator announces itself every 2.5 s.
constexpr int kSessionTimeoutMs = 20000;
// Wait for the goodbye bytes and their pauses after a close.
constexpr int kCloseTimeoutMs = 5000;

// Keys handed to text() to build the expected panels and messages.
constexpr int kSerialPortError = 3;
constexpr int kErrorTitle = 4;
constexpr int kPortClosed = 6;
constexpr int kClosePort = 7;
constexpr int kOpenPort = 8;
constexpr int kHard = 140;
constexpr int kSoft = 164;
constexpr int kStartScanning = 305;
constexpr int kNoModuleFound = 310;
constexpr int kSimulated = 900;
constexpr int kCannotStartSimulator = 901;
constexpr int kDeviceMissing = 960;
constexpr int kNoPortsPresent = 962;
constexpr int kNotSerialPort = 975;

}  // namespace

// Each test runs the window in its own working directory; a module is lumtar-sim on a
// pseudo-terminal.
class LinkWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    QComboBox* portBox() const { return window_->ports().ports(); }

    // Sets the scan check box first and then the typed device; an empty device with scan on asks
    // for a scan.
    void type(const QString& device, bool scan = false)
    {
        window_->ports().scan()->setChecked(scan);
        portBox()->setEditText(device);
    }

    // The closed state: no worker, no open port, the port box usable again, the module commands
    // off and the activity indicator stopped with both balls hidden.
    void verifyClosed()
    {
        QVERIFY(!link().hasWorker());
        QVERIFY(!link().portOpen());
        QVERIFY(portBox()->isEnabled());
        for (const char* name : {"module_read", "module_write", "Odczytmenu", "Zapismenu"})
            QVERIFY2(!command(name)->isEnabled(), name);
        QVERIFY(!link().indicator().running());
        QVERIFY(link().indicator().ball()->isHidden());
        QVERIFY(link().indicator().blueBall()->isHidden());
    }

private slots:
    void init() { enter({"data/smscenter.txt", "base/Lumtar.sil"}); }

    void cleanup() { leave(); }

    void sessionWithTheSimulatorOpensAndTheCloseCommandEndsIt()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "2", "--version", "3.71"});
        start();
        openSession(sim.device(), kSessionTimeoutMs);

        // Panel 1 shows the hard and soft texts with the simulator's model name and the version it
        // was started with.
        QCOMPARE(panel(1), text(kHard) + "Vexa4.0" + text(kSoft) + "3.71");
        QVERIFY(!portBox()->isEnabled());
        QCOMPARE(command("OtwarcieportuCOM1")->text(), text(kClosePort));
        for (const char* name : {"module_read", "module_write", "Odczytmenu", "Zapismenu"})
            QVERIFY2(command(name)->isEnabled(), name);
        QVERIFY(link().indicator().running());
        // The link keeps the module's identity; its first byte is checked again after the close.
        QCOMPARE(link().lastIdentity().bytes[0], std::uint8_t{'3'});

        // The menu item closes without forgetting the module; the window keeps running while
        // the goodbye bytes and their pauses go by.
        command("OtwarcieportuCOM1")->trigger();
        // Right after the command the link is only closing; the port-closed text arrives once the
        // worker ends.
        QVERIFY(link().closing());
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kPortClosed), kCloseTimeoutMs);
        verifyClosed();
        QCOMPARE(command("OtwarcieportuCOM1")->text(), text(kOpenPort));
        // The menu close keeps the identity, unlike the toolbar command below.
        QCOMPARE(link().lastIdentity().bytes[0], std::uint8_t{'3'});
        QVERIFY(prompter_->messages.isEmpty());

        // The toolbar button forgets it, also when the port then fails to open.
        type(QStringLiteral("/nonexistent/ttyLumtar"));
        command("open_comm")->trigger();
        // The toolbar command clears the identity even though the port then fails to open.
        QCOMPARE(link().lastIdentity().bytes[0], std::uint8_t{0});
    }

    void aDeviceThatCannotBeOpenedShowsTheSerialErrorAndStartsNoWorker()
    {
        start();
        const QString caption = command("OtwarcieportuCOM1")->text();
        type(QStringLiteral("/nonexistent/ttyLumtar"));
        command("open_comm")->trigger();

        // A failed open shows exactly one box under the error title; after the serial-error text
        // there is more detail.
        QCOMPARE(prompter_->messages.size(), 1);
        QCOMPARE(prompter_->messages[0].title, text(kErrorTitle));
        QVERIFY(prompter_->messages[0].text.startsWith(text(kSerialPortError)));
        QVERIFY(prompter_->messages[0].text.size() > text(kSerialPortError).size());
        verifyClosed();
        // The command caption is unchanged, since no port was opened.
        QCOMPARE(command("OtwarcieportuCOM1")->text(), caption);
    }

    // The fixed text comes first as it always did; why the port failed and what to do follow
    // it, a line each, in the window's language.
    void anOpenFailureShowsWhyBesideTheFixedText()
    {
        start();
        // A plain file opens, but has no line settings to read (code 14, whose fixed text is empty).
        const struct {
            QString device;
            QString fixed;
            int advice;
        } cases[] = {
            {QStringLiteral("/nonexistent/ttyLumtar"),
             QStringLiteral("Port jest już otwarty - /nonexistent/ttyLumtar: ") + QString::fromLocal8Bit(std::strerror(ENOENT)),
             kDeviceMissing},
            {path("plain-file"), path("plain-file") + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOTTY)),
             kNotSerialPort},
        };
        // An empty ordinary file is created for the second case.
        QFile plain(path("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        for (const auto& c : cases) {
            prompter_->messages.clear();
            type(c.device);
            command("OtwarcieportuCOM1")->trigger();
            QCOMPARE(prompter_->messages.size(), 1);
            const QString shown = prompter_->messages[0].text;
            // The message must begin with the serial-error text and the fixed text, ending that
            // line with a newline, before the reason and the advice lines.
            QVERIFY2(shown.startsWith(text(kSerialPortError) + c.fixed + QLatin1Char('\n')), qPrintable(shown));
            QVERIFY2(shown.split(QLatin1Char('\n')).contains(text(c.advice)), qPrintable(shown));
            verifyClosed();
        }
    }

    void aListedPortOpensByItsDeviceAndTypedTextAsItStands()
    {
        start();
        portBox()->clear();
        // A listed item carries its device as item data, apart from the longer text shown.
        portBox()->addItem(QStringLiteral("/dev/ttyUSB7  (usb-FTDI_A50285BI-if00-port0)"),
                           QStringLiteral("/dev/ttyUSB7"));
        portBox()->setCurrentIndex(0);
        // chosenDevice() takes the item data while a listed item is current, and the typed text as
        // it stands once it is edited.
        QCOMPARE(link().chosenDevice(), QStringLiteral("/dev/ttyUSB7"));
        portBox()->setEditText(QStringLiteral("/dev/pts/42"));
        QCOMPARE(link().chosenDevice(), QStringLiteral("/dev/pts/42"));
    }

    void openAndCloseDoNothingWhileTheScanRuns()
    {
        start();
        // The scan lists no devices, so it ends without finding a module; the port factory is
        // never needed.
        link().setPortScan([] {
            return PortScan([] { return std::vector<std::string>{}; },
                            [](const std::string&) { return std::make_unique<TCommPort>(); });
        });
        type(QString(), true);
        command("open_comm")->trigger();
        QVERIFY(link().scanning());
        QTRY_COMPARE(panel(0), text(kStartScanning));
        // The gauge is shown after the text, in a call of its own.
        QTRY_VERIFY(window_->status().gauge()->isVisibleTo(window_.get()));

        // Both open and close are ignored while the scan runs: nothing opens, nothing closes and
        // no box appears.
        command("open_comm")->trigger();
        command("OtwarcieportuCOM1")->trigger();
        QVERIFY(link().scanning());
        QVERIFY(!link().portOpen());
        QVERIFY(!link().closing());
        QVERIFY(prompter_->messages.isEmpty());

        // Nothing to find: the worker ends by itself and the port box is free again.
        QTRY_VERIFY_WITH_TIMEOUT(!link().scanning() && !link().hasWorker() && !link().closing(), kSessionTimeoutMs);
        // With no port listed the advice is to plug one in.
        QCOMPARE(panel(0), text(kNoModuleFound) + QStringLiteral(" \u2013 ") + text(kNoPortsPresent));
        verifyClosed();
    }

    void theScanFindsTheSimulatedModuleAndTheLinkClosesAsUsual()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "0", "--version", "2.50"});
        start();
        const std::string device = sim.device();
        // The device is captured by value because the scan runs later on the worker's side.
        link().setPortScan([device] {
            return PortScan([device] { return std::vector<std::string>{device}; },
                            [](const std::string&) { return std::make_unique<TCommPort>(); });
        });
        type(QString(), true);
        command("open_comm")->trigger();
        // sessionActive() is true once the worker opens; portOpen() follows only when the bridge
        // delivers the news to the window.
        QTRY_VERIFY_WITH_TIMEOUT(link().sessionActive(), kSessionTimeoutMs);
        // The worker's session is active from its opening on; the window hears of the port
        // found through the bridge.
        QTRY_VERIFY(link().portOpen());
        QVERIFY(!link().scanning());
        // The device the scan found becomes the chosen device.
        QCOMPARE(link().chosenDevice(), QString::fromStdString(device));
        QTRY_COMPARE(panel(1), text(kHard) + "Vexa2.0PC" + text(kSoft) + "2.50");

        // With a session open, open_comm closes it.
        command("open_comm")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kPortClosed), kCloseTimeoutMs);
        verifyClosed();
    }

    void closingTheWindowEndsTheLink()
    {
        test::SimProcess sim(LUMTAR_SIM, {});
        Tokno& window = start();
        window.show();
        openSession(sim.device(), kSessionTimeoutMs);

        // close() succeeds, and the link is already torn down when it returns, with no wait.
        QVERIFY(window.close());
        QVERIFY(!link().hasWorker());
        QVERIFY(!link().portOpen());
    }

    void theDemoOpensTheSimulatorAndMarksItsModuleAsSimulated()
    {
        start();
        DemoModule demo(*window_);
        demo.start(QStringLiteral(LUMTAR_SIM));
        QTRY_VERIFY_WITH_TIMEOUT(link().sessionActive(), kSessionTimeoutMs);
        // The demo opens its simulator's device, and panel 1 ends with the simulated text.
        QCOMPARE(link().chosenDevice(), demo.device());
        QTRY_VERIFY(panel(1).startsWith(text(kHard)) && panel(1).endsWith(text(kSimulated)));
        QVERIFY(prompter_->messages.isEmpty());
    }

    void aSimulatorThatCannotStartIsToldAndTheWindowGoesOn()
    {
        start();
        DemoModule demo(*window_);
        demo.start(QStringLiteral("/nonexistent/lumtar-sim"));
        // A simulator that cannot start gives one error box naming the path, the window goes on,
        // and no worker is left.
        QTRY_COMPARE(prompter_->messages.size(), 1);
        QCOMPARE(prompter_->messages[0].title, text(kErrorTitle));
        QVERIFY(prompter_->messages[0].text.startsWith(text(kCannotStartSimulator)));
        QVERIFY(prompter_->messages[0].text.contains(QStringLiteral("/nonexistent/lumtar-sim")));
        QVERIFY(!link().hasWorker());
    }

    // The user closes the port while the worker waits on a question: the worker takes No and
    // the close goes through.
    void theCloseCommandGoesThroughAPendingQuestion()
    {
        test::SimProcess sim(LUMTAR_SIM, {});
        start();
        auto answer = std::make_shared<std::atomic<int>>(-1);
        // The read-configuration operation is replaced on the worker so it asks a question and
        // keeps the answer. The answer sits behind a shared_ptr to an atomic, because the worker
        // thread writes it through its own copy of the lambda.
        link().addWorkerSetup([answer](Komunikacja& worker) {
            worker.set_operation(op::kReadConfig, [answer](OperationContext& context) {
                *answer = context.observer.question(BoxKind::Warning, Message::text("read?"), Message::text(""));
                return follow_up(context);
            });
        });
        // While the question box is up the prompter triggers open_comm, so the close arrives
        // during the pending question.
        prompter_->whileAsking = [this] { command("open_comm")->trigger(); };
        openSession(sim.device(), kSessionTimeoutMs);

        command("module_read")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kPortClosed), kCloseTimeoutMs);
        QCOMPARE(prompter_->questionTitles(), QStringList{QStringLiteral("read?")});
        // The question was asked once and the worker took 0, which is No, before the close
        // completed.
        QCOMPARE(answer->load(), 0);
        verifyClosed();
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::LinkWindowTest)
#include "LinkWindowTest.moc"
