#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>

#include "WindowTestSupport.h"
#include "app/editors/OnlinePage.h"
#include "app/modem/ModemWindow.h"
#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

constexpr int kSessionTimeoutMs = 15000;
// The dialogue's own pauses: SIM check, dial, a round, the access check, then the escape.
constexpr int kCallTimeoutMs = 30000;

}  // namespace

// The modem button with lumtar-sim as the local modem and the remote module: the checks before
// a call, the call with its log, and the hang-up.
class ModemWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    OnlinePage& online() const { return *window_->findChild<OnlinePage*>(); }
    ModemWindow& modemWindow() const { return *window_->findChild<ModemWindow*>("Tmodemwin"); }
    void type(const char* name, const QString& value) const { window_->findChild<QLineEdit*>(name)->setText(value); }
    bool logged(int ids) const { return modemWindow().logText().contains(text(ids)); }

private slots:
    void init() { startInEnglish(); }

    void cleanup() { leave(); }

    void theButtonConnectsAndHangsUp()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "3", "--announce-ms", "200", "--dial-rounds", "1"});
        openSession(sim.device(), kSessionTimeoutMs);
        QVERIFY(command("air")->isEnabled());

        // The checks come in their order and queue nothing.
        online().signal()->setValue(1);
        trigger("air");
        QCOMPARE(prompter_->messages.back().text, text(ids::kSignalTooLow));
        online().signal()->setValue(20);
        trigger("air");
        QCOMPARE(prompter_->messages.back().text, text(ids::kNoTargetPhone));
        type("nrmodemu", QStringLiteral("600100200"));
        trigger("air");
        QCOMPARE(prompter_->messages.back().text, text(ids::kAccessCodeMissing));
        QVERIFY(link().worker()->queue().empty());
        QVERIFY(prompter_->questions.isEmpty());

        type("hasloedit", QStringLiteral("482C"));
        trigger("air");
        QCOMPARE(prompter_->questions.back().text, text(ids::kMakeConnection));
        QVERIFY(modemWindow().isVisible());
        QCOMPARE(modemWindow().windowTitle(), text(ids::kModemWindowCaption));
        QTRY_VERIFY_WITH_TIMEOUT(logged(ids::kFeatureStatus), kCallTimeoutMs);
        QVERIFY(logged(ids::kModuleTypeVexa50));
        QTRY_VERIFY(!command("open_comm")->isEnabled());
        QVERIFY(link().worker()->data_call_mode());
        QCOMPARE(online().grid()->item(0, 0)->text(), text(ids::kModemConnectionRow));

        // The window stays while the call stands, without asking.
        const auto asked = prompter_->questions.size();
        trigger("exit");
        QVERIFY(!window_->close());
        QCOMPARE(prompter_->questions.size(), asked);

        // Pressed again during the call: the hang-up.
        trigger("air");
        QTRY_VERIFY_WITH_TIMEOUT(!modemWindow().isVisible(), kCallTimeoutMs);
        QVERIFY(logged(ids::kDisconnectModem));
        QVERIFY(command("open_comm")->isEnabled());
        QVERIFY(!link().worker()->data_call_mode());
        QCOMPARE(prompter_->messages.size(), 3);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::ModemWindowTest)
#include "ModemWindowTest.moc"
