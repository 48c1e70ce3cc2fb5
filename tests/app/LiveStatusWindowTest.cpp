/*
 * Runs the main window against a spawned lumtar-sim model-5 module that has the power supply, the
 * extension module and keypad 1. It checks that the Online page, the power-supply status group and
 * the keypad table fill from the simulator's answers, and that output, clock and picture commands
 * reach it. init starts the window in English and cleanup leaves it, while openSession connects to
 * the simulator's device before any check. Checks that wait on the live link use the QTRY macros
 * with the timeouts below; values that should already be in place once the awaited row has filled
 * are compared directly.
 */
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "WindowTestSupport.h"
#include "app/EditorPages.h"
#include "app/ModelController.h"
#include "app/editors/OnlinePage.h"
#include "app/editors/PowerSupplyPage.h"
#include "app/status/StatusSections.h"
#include "base/MessageKeys.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

// Bounds the session opening and the first status rows; the Supply row wait reuses it.
constexpr int kSessionTimeoutMs = 15000;
// The GSM status comes after 20 answered rounds of some 0.4 s each.
constexpr int kGsmTimeoutMs = 30000;
// Bounds the time for a command's effect to show: a command-log line, a status panel message or
// the picture.
constexpr int kCommandTimeoutMs = 10000;

}  // namespace

// The "Online" page and the accessory pages with lumtar-sim as a model-5 module with every unit.
class LiveStatusWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    OnlinePage& online() const { return *window_->models().editors().onlinePage(); }
    // Reads column 0 of the Online grid at the row the OnlineRow value indexes; it dereferences
    // the item, so that cell must already exist.
    QString row(OnlineRow which) const { return online().grid()->item(static_cast<int>(which), 0)->text(); }

private slots:
    void init() { startInEnglish(); }

    void cleanup() { leave(); }

    void theOnlinePageFillsAndAnOutputSwitches()
    {
        const QString log = path("commands.log");
        test::SimProcess sim(LUMTAR_SIM, {"--model", "5", "--announce-ms", "500", "--psu", "--ext-module", "--keypad1",
                                          "--command-log", log.toStdString()});
        openSession(sim.device(), kSessionTimeoutMs);

        // Supply is the first row waited on; once its reading ends in the volt unit, the mains row
        // and lamps are expected to have filled too.
        QTRY_VERIFY_WITH_TIMEOUT(row(OnlineRow::Supply).endsWith(QStringLiteral("  [V]")), kSessionTimeoutMs);
        QCOMPARE(row(OnlineRow::Mains), text(ids::kActive));
        QVERIFY(online().lamp(0)->colour().isValid());
        QVERIFY(online().lamp(8)->isVisibleTo(&online()));    // keypad display 1 is fitted
        QVERIFY(!online().lamp(10)->isVisibleTo(&online()));  // keypad display 2 is not
        // Sending SMS stays disabled before the GSM status arrives; the test checks further down
        // that it is enabled once the status reads logged.
        QVERIFY(!online().sendSms()->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(row(OnlineRow::Status), text(ids::kLogged), kGsmTimeoutMs);
        QCOMPARE(row(OnlineRow::Net), QStringLiteral("Plus GSM"));
        QCOMPARE(row(OnlineRow::Temperature), QStringLiteral("22"));
        QCOMPARE(row(OnlineRow::Gprs), text(ids::kActive));
        // The signal bar and the Signal row must carry the same number.
        QCOMPARE(online().signal()->value(), row(OnlineRow::Signal).toInt());
        QVERIFY(online().sendSms()->isEnabled());

        // Looked up on the power-supply editor page; the QVERIFY guards the dereferences that
        // follow.
        auto* supply = window_->models().editors().powerSupply()->findChild<PowerSupplyStatusGroup*>();
        QVERIFY(supply);
        QCOMPARE(supply->label("dunar_connect")->text(), text(ids::kActive));
        QCOMPARE(supply->lamp("fail_noac")->colour(), QColor(0, 255, 0));
        auto* keypads = window_->findChild<QTableWidget*>(QStringLiteral("lcdonline"));
        QVERIFY(keypads);
        QCOMPARE(keypads->item(0, 0)->text(), text(ids::kActive));
        QCOMPARE(keypads->item(4, 0)->text(), text(ids::kOpenLine));
        // Column 1 reads missing, matching the second keypad display that the simulator was not
        // given.
        QCOMPARE(keypads->item(0, 1)->text(), text(ids::kMissing));

        online().findChild<QCheckBox*>(QStringLiteral("O1"))->click();
        online().findChild<QCheckBox*>(QStringLiteral("OUT8"))->click();
        // O1 alone sends 0x02 and OUT8 adds 0x80, so 0x82 is the line that appears once both
        // clicks have been sent.
        QTRY_VERIFY_WITH_TIMEOUT(test::readAll(log).contains("outputs 0x82\n"), kCommandTimeoutMs);
        // The first click sent its own state, not the later one's.
        QVERIFY(test::readAll(log).startsWith("outputs 0x02\n"));

        online().findChild<QPushButton*>(QStringLiteral("settime"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(ids::kTimeSet), kCommandTimeoutMs);

        window_->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        // The picture command first reports on panel 0, then fills the mmspic label and writes
        // pict.jpg into the working directory.
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(ids::kPictureSaved), kCommandTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->findChild<QLabel*>(QStringLiteral("mmspic"))->pixmap().isNull(),
                                 kCommandTimeoutMs);
        QVERIFY(QFileInfo::exists(path("pict.jpg")));
        // No message box came up during the whole run.
        QVERIFY(prompter_->messages.isEmpty());
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::LiveStatusWindowTest)
#include "LiveStatusWindowTest.moc"
