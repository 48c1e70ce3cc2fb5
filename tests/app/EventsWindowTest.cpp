/*
 * Runs the events page against a lumtar-sim process for model 2, and against model layouts alone.
 * The long test opens a session and reads the log. It has an erase refused while the link's worker
 * is in data call mode, exports the rows through scripted dialogs and compares the file byte for
 * byte. It then erases and reads again. The data-driven test applies each model's layout and
 * checks the row count and the numbering, and how that numbering comes back after rows are
 * emptied.
 */
#include <QPushButton>
#include <QTableView>

#include "WindowTestSupport.h"
#include "app/EditorPages.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/events/EventListModel.h"
#include "app/events/EventsPage.h"
#include "base/MessageKeys.h"
#include "config/ModelLayout.h"
#include "link/Komunikacja.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

constexpr int kSessionTimeoutMs = 15000;
// Time allowed for each read or erase to report in panel 0.
constexpr int kEventTimeoutMs = 15000;
// The simulator starts with this many events, and each read must report the same count.
constexpr int kEvents = 12;

// Saves go to a chosen path; the request shown is kept.
class ScriptedDialogs : public FileDialogs {
public:
    explicit ScriptedDialogs(QString chosen) : chosen_(std::move(chosen)) {}

    QString saveFile(QWidget*, const Request& request) override
    {
        // The request is kept so the test can check the suggested file name and suffix.
        shown = request;
        return chosen_;
    }

    Request shown;

private:
    QString chosen_;
};

}  // namespace

// The events page with lumtar-sim as the module: read, erase refused over a data call, save,
// erase; and the grid's numbering per model.
class EventsWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    EventsPage& page() const { return *window_->models().editors().events(); }
    EventListModel& grid() const { return page().model(); }
    QString cell(int row, int column) const { return grid().index(row, column).data().toString(); }
    void click(const char* button) const { page().findChild<QPushButton*>(button)->click(); }
    QString eventsRead(int count) const { return text(ids::kEventsRead) + QString::number(count); }

    ScriptedDialogs& scriptDialogs(const QString& chosen)
    {
        auto dialogs = std::make_unique<ScriptedDialogs>(chosen);
        // The reference is taken before the unique_ptr is moved away, since dialogs is empty
        // afterwards.
        ScriptedDialogs& kept = *dialogs;
        window_->files().setDialogs(std::move(dialogs));
        return kept;
    }

    // The grid's rows with a date, as the export writes them.
    QByteArray exportedRows() const
    {
        QByteArray lines;
        for (int row = 0; row < grid().rowCount(); ++row)
            if (!cell(row, 1).isEmpty())
                lines += QStringList{cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)}.join('\t').toUtf8() + "\r\n";
        return lines;
    }

private slots:
    // The English start makes the header and the messages match the English texts below.
    void init() { startInEnglish(); }

    void cleanup() { leave(); }

    void thePageReadsSavesAndErasesTheModulesLog()
    {
        test::SimProcess sim(LUMTAR_SIM, {"--model", "2", "--announce-ms", "500", "--events", std::to_string(kEvents)});
        openSession(sim.device(), kSessionTimeoutMs);
        // Before any read, model 2's grid already has all 1000 rows.
        QCOMPARE(grid().rowCount(), 1000);

        click("event_read");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), eventsRead(kEvents), kEventTimeoutMs);
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
        QVERIFY(!cell(kEvents - 1, 1).isEmpty());
        QVERIFY(!cell(kEvents - 1, 2).isEmpty());
        // Row kEvents is the first without a date, so exactly 12 rows were filled.
        QVERIFY(cell(kEvents, 1).isEmpty());

        // Over a data call the erase is refused and nothing is queued: the log is still whole.
        link().worker()->set_data_call_mode(true);
        click("event_del");
        QCOMPARE(panel(0), text(ids::kNotAvailable));
        link().worker()->set_data_call_mode(false);
        click("event_read");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), eventsRead(kEvents), kEventTimeoutMs);

        const QString file = path("events.doc");
        const ScriptedDialogs& dialogs = scriptDialogs(file);
        click("przepisz");
        QCOMPARE(dialogs.shown.fileName, QStringLiteral("events.doc"));
        QCOMPARE(dialogs.shown.defaultSuffix, QStringLiteral("doc"));
        // The file holds the title line and the header line, then exactly the dated rows.
        QCOMPARE(test::readAll(file), "Events list\r\nNo.\tDate and time\tEvent\tAdditional info\r\n" + exportedRows());
        QCOMPARE(exportedRows().count("\r\n"), kEvents);

        click("event_del");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), text(ids::kEventsErased), kEventTimeoutMs);
        // The erase also empties the grid's first row, both its number and its date.
        QVERIFY(cell(0, 0).isEmpty());
        QVERIFY(cell(0, 1).isEmpty());
        click("event_read");
        QTRY_COMPARE_WITH_TIMEOUT(panel(0), eventsRead(0), kEventTimeoutMs);
        // Nothing in this sequence may have raised a message box.
        QVERIFY(prompter_->messages.isEmpty());
    }

    void aFileThatCannotBeWrittenIsTold()
    {
        // A folder that does not exist makes the write fail. One error message is shown and no
        // file is left.
        scriptDialogs(path("missing/events.doc"));
        click("przepisz");
        QCOMPARE(prompter_->messages.size(), 1);
        QCOMPARE(prompter_->messages[0].title, text(ids::kErrorTitle));
        QVERIFY(!QFileInfo::exists(path("missing/events.doc")));
    }

    void theGridIsNumberedPerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("rows");
        // Models 0 and 1 have 90 event rows, and models 2 to 6 have 1000.
        for (const int model : {0, 1})
            QTest::addRow("model %d", model) << model << 90;
        for (const int model : {2, 3, 4, 5, 6})
            QTest::addRow("model %d", model) << model << 1000;
    }

    // An erase takes the numbers of the first 100 rows away; showing the page puts them back.
    void theGridIsNumberedPerModel()
    {
        QFETCH(int, model);
        QFETCH(int, rows);
        page().applyLayout(model_layout(model, false, 0));
        QCOMPARE(grid().rowCount(), rows);
        QCOMPARE(cell(rows - 1, 0), QString::number(rows));
        QCOMPARE(grid().headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));

        grid().emptyRows(100, true);
        // Emptying the first 100 rows also clears the last number of a 90-row model, while row 999
        // of a 1000-row model keeps "1000".
        QVERIFY(cell(rows - 1, 0).isEmpty() == (rows <= 100));
        window_->pages().showConfiguration();
        window_->show();
        window_->pages().info()->setCurrentWidget(&page());
        // Showing the page numbers the rows again. The check polls until row 0 reads "1", for up
        // to 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, 0), QStringLiteral("1"), 5000);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::EventsWindowTest)
#include "EventsWindowTest.moc"
