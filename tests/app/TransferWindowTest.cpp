/*
 * Drives configuration reads and writes from the window's commands against a simulator process,
 * then checks the document, status panel 0, the prompter's record and the simulator's memory file.
 * Each test starts a SimProcess, opens a session on its device and triggers commands by name. Two
 * tests first add a worker setup to the link, so that their own handlers record or block
 * operations inside the worker. State seen by both the worker thread and the test thread is held
 * by shared_ptr and guarded by a mutex or an atomic.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "app/GuiLinkObserver.h"
#include "app/TransferController.h"
#include "app/WindowConfigurationHost.h"
#include "config/CodePage.h"
#include "transfer/ConfigOperations.h"
#include "config/ImageFields.h"
#include "config/PhoneNumbers.h"
#include "link/Komunikacja.h"
#include "link/Operations.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

// The handshake alone takes over two seconds; a model-2 write paces 1345 bytes at 5 ms.
constexpr int kSessionTimeoutMs = 15000;
constexpr int kTransferTimeoutMs = 20000;
constexpr int kCloseTimeoutMs = 5000;

// Text ids passed to text(), compared with status panel 0 and with what the prompter was told.
constexpr int kPortClosed = 6;
constexpr int kInfoTitle = 124;
constexpr int kSavedBox = 123;
constexpr int kSaved = 128;
constexpr int kRead = 133;
constexpr int kReadBox = 134;

}  // namespace

// Configuration transfers started from the window's commands, with lumtar-sim as the module.
class TransferWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // The host the worker operations call into; the tests capture its address in their worker
    // lambdas.
    WindowConfigurationHost& host() const { return window_->transfers().host(); }

private slots:
    void init()
    {
        enter({"data/smscenter.txt", "base/Lumtar.sil"});
        // Returns early so that start() never runs on a fixture that failed to enter.
        if (QTest::currentTestFailed())
            return;
        prompter_->answer = false;
        start();
    }

    void cleanup() { leave(); }

    void theModuleCommandsReadAndWriteTheConfiguration()
    {
        const QString memory = dir_->filePath("memory.bin");
        // The memory file lets the test read what the simulated module stored once the write is
        // done.
        test::SimProcess sim(LUMTAR_SIM, {"--model", "2", "--announce-ms", "500", "--memory-file", memory.toStdString()});
        openSession(sim.device(), kSessionTimeoutMs);

        trigger("module_read");
        // The read is finished once panel 0 shows its closing text; the checks below depend on
        // that.
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kRead), kTransferTimeoutMs);
        // Model 2 matches the --model argument given to the simulator.
        QCOMPARE(image().model_code(), 2);
        QCOMPARE(phone_number_text(image().record(BlockId::Phones, 0)), std::string("+48601234567"));
        QVERIFY(image().pin_confirmed());
        QVERIFY(prompter_->timesTold(text(kInfoTitle), text(kReadBox)) > 0);

        // The write takes the document as it stands when the write begins.
        store_phone_number(image().record(BlockId::Phones, 1), "+48600999888");
        trigger("Zapismenu");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kSaved), kTransferTimeoutMs);
        QVERIFY(prompter_->timesTold(text(kInfoTitle), text(kSavedBox)) > 0);
        QFile written(memory);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The number set before the write must be in the stored memory, so the write used the
        // edited document.
        QVERIFY(written.readAll().contains("+48600999888"));
    }

    // The read brings the keypad displays' settings along; the write command queues their
    // writes behind its own, with the buffers gathered from the document.
    void theKeypadDisplaysTravelWithTheConfiguration()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "5", "--announce-ms", "500", "--keypad1", "--keypad2"});
        // Written by the worker thread and read by the test thread; every access holds the mutex.
        struct Seen {
            std::mutex mutex;
            std::vector<int> codes;
            KeypadBuffer first{};
        };
        // Held by shared_ptr, so the copies captured in the worker lambdas keep it alive for as
        // long as the worker lasts.
        auto seen = std::make_shared<Seen>();
        WindowConfigurationHost* host = &this->host();
        link().addWorkerSetup([seen, host](Komunikacja& worker) {
            // The standard operations go in first, then the loop replaces three codes with
            // recording wrappers that still return follow_up(context).
            install_configuration_operations(worker, *host, CodePage::standard());
            for (int code : {op::kWriteConfig, op::kKeypadWrite1, op::kKeypadWrite2})
                worker.set_operation(code, [seen, host, code](OperationContext& context) {
                    std::lock_guard lock(seen->mutex);
                    seen->codes.push_back(code);
                    if (code == op::kKeypadWrite1)
                        seen->first = host->keypad_buffer(1);
                    return follow_up(context);
                });
        });
        openSession(sim.device(), kSessionTimeoutMs);
        QVERIFY(image().keypad_present(1) && image().keypad_present(2));

        trigger("Odczytmenu");
        // The second display's name arrives last, so the test waits for it before checking the
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(image().record(BlockId::Keypad, 1).text(fields::keypad::name), std::string("Klawiatura 2"),
                                  kTransferTimeoutMs);
        QCOMPARE(image().record(BlockId::Keypad, 0).text(fields::keypad::name), std::string("Klawiatura 1"));
        // The second display's settings arrive just before the read's closing status text.
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kRead), kTransferTimeoutMs);
        QCOMPARE(prompter_->timesTold(text(kInfoTitle), text(kReadBox)), 1);

        // Changed between the read and the write; the captured buffer must show byte 100 as 0x5A.
        image().record(BlockId::Keypad, 0).bytes()[100] = 0x5A;

        trigger("module_write");
        const std::vector<int> expected{op::kWriteConfig, op::kKeypadWrite1, op::kKeypadWrite2};
        // Locks only to read the size, so the worker can keep appending while the test polls.
        const auto count = [seen] {
            std::lock_guard lock(seen->mutex);
            return seen->codes.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(count() >= expected.size(), kTransferTimeoutMs);
        // Held to the end of the test. count() is not called after this, since one thread cannot
        // lock a std::mutex twice.
        std::lock_guard lock(seen->mutex);
        QCOMPARE(seen->codes, expected);
        const auto record = image().record(BlockId::Keypad, 0).bytes();
        QVERIFY(std::equal(seen->first.begin(), seen->first.end(), record.begin()));
        QCOMPARE(seen->first[100], std::uint8_t{0x5A});
    }

    // The user closes the port while the worker waits for the window to gather: the worker is
    // let go and the close goes through.
    void closingTheLinkReleasesAWorkerWaitingToGather()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "2", "--announce-ms", "500"});
        // Atomic because the worker thread sets it while the test thread polls it.
        auto released = std::make_shared<std::atomic<bool>>(false);
        WindowConfigurationHost* host = &this->host();
        link().addWorkerSetup([released, host](Komunikacja& worker) {
            worker.set_operation(op::kWriteConfig, [released, host](OperationContext& context) {
                // The worker waits here for the window; released turns true only after this
                // returns.
                host->gather();
                *released = true;
                return follow_up(context);
            });
        });
        openSession(sim.device(), kSessionTimeoutMs);
        // A gather would pack this text.
        image().view(BlockId::FailureText).set_text(fields::slot::failure_text, "Awaria");
        // A zero length shows that no gather has packed the failure text. The same check at the
        // end shows that closing the port did not gather either.
        QCOMPARE(image().view(BlockId::FailureSms).get(fields::failure_sms::length), 0u);

        trigger("module_write");
        // The window is busy (no events run here) while the worker asks for the gather.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls without running events, in 5 ms sleeps for up to 10 s, so the window cannot serve
        // the gather and the worker stays waiting.
        while (link().bridge().waiting() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCOMPARE(link().bridge().waiting(), std::size_t{1});

        // Closes the port while the worker still waits; the close must release it.
        trigger("open_comm");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(kPortClosed), kCloseTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(released->load(), kCloseTimeoutMs);
        QVERIFY(!link().hasWorker());
        QCOMPARE(image().view(BlockId::FailureSms).get(fields::failure_sms::length), 0u);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::TransferWindowTest)
#include "TransferWindowTest.moc"
