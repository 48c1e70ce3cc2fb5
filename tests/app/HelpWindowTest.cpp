/*
 * Checks the Help menu commands and the program update check on the firmware page of a started
 * window. Opening manuals and web addresses goes through a UrlOpener that the HelpController takes
 * over; RecordingOpener replaces it, keeps each QUrl and returns a fixed result, so every test can
 * check both what would have opened and how the window reacts to a failure. startWithManual()
 * starts the window with two manual folders and optionally an index in the second. Messages are
 * read from the fixture's recording prompter, and the update check talks to a local HTTP test
 * server or to a port where nothing listens.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include "../support/HttpTestServer.h"
#include "WindowTestSupport.h"
#include "app/FirmwarePage.h"
#include "app/HelpController.h"
#include "app/InfoPage.h"
#include "app/PageArea.h"
#include "app/UrlOpener.h"
#include "base/MessageKeys.h"

namespace lumtar {
namespace {

// Upper bound for waiting on the update check's answer box.
constexpr int kServerTimeoutMs = 15000;

// Keeps what it was asked to open and answers as told.
class RecordingOpener : public UrlOpener {
public:
    explicit RecordingOpener(bool succeeds) : succeeds_(succeeds) {}
    // Every call is kept in order before the fixed result is returned.
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return succeeds_;
    }
    QList<QUrl> opened;

private:
    bool succeeds_;
};

// The tab control that holds the page now (the start tabs, or `info` once a configuration shows).
QTabWidget* tabsOf(QWidget* page)
{
    for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs;
    return nullptr;
}

}  // namespace

// The Help menu (manual, home website, About) and the program's update check on the firmware
// page. Nothing is really opened: the window's opener is replaced by one that records.
class HelpWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // Takes the first HelpController found among the window's children.
    HelpController& help() const { return *window_->findChild<HelpController*>(); }
    RecordingOpener& useOpener(bool succeeds)
    {
        auto opener = std::make_unique<RecordingOpener>(succeeds);
        // The reference is taken before ownership moves to the HelpController; it stays valid as
        // long as the controller keeps this opener.
        RecordingOpener& kept = *opener;
        help().setOpener(std::move(opener));
        return kept;
    }
    // A window whose manual folders are "first" (empty) and "second", the manual written into
    // "second" when asked.
    void startWithManual(bool written)
    {
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("first")));
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("second")));
        if (written)
            QVERIFY(test::writeAll(path("second/index.html"), QByteArray("<html><body>Manual</body></html>")));
        Tokno::Options options;
        options.language = 2;
        // "first" is listed ahead of "second" and stays empty, so a manual found can only come
        // from the second folder.
        options.manual_dirs = {path("first"), path("second")};
        start(options);
    }
    const test::RecordingPrompter::Box* onlyMessage() const
    {
        // Null unless exactly one box was shown, so the checks fail both on no box and on several.
        return prompter_->messages.size() == 1 ? &prompter_->messages.front() : nullptr;
    }

private slots:
    void init() { enter({"base/Lumtar.sil", "data/smscenter.txt"}); }
    void cleanup() { leave(); }

    void aboutShowsTheVersionAndOkHidesIt_data()
    {
        QTest::addColumn<bool>("configuration");
        QTest::newRow("before any configuration") << false;
        QTest::newRow("beside the editor pages") << true;
    }
    void aboutShowsTheVersionAndOkHidesIt()
    {
        QFETCH(bool, configuration);
        startWithManual(false);
        // Opening a configuration moves the About page to the tab control beside the editor pages,
        // so tabsOf() is asked afresh after this step.
        if (configuration)
            trigger("Vexa401");
        InfoPage* about = window_->pages().about();
        QTabWidget* tabs = tabsOf(about);
        QVERIFY(tabs);
        // The About tab is hidden until the command shows it.
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(about)));

        QVERIFY(command("Oprogramie1")->isEnabled());
        trigger("Oprogramie1");
        QVERIFY(tabs->isTabVisible(tabs->indexOf(about)));
        QCOMPARE(tabs->currentWidget(), about);
        // The label named "wersja_info" carries the program version, here "3.71".
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("wersja_info"))->text(), QStringLiteral("3.71"));

        // OK hides the tab again, in both rows.
        about->okButton()->click();
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(about)));
    }

    void helpOpensTheManualsIndex_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("toolbar ?") << QStringLiteral("Pomoc");
        QTest::newRow("Help > Help") << QStringLiteral("Pomoc1");
    }
    void helpOpensTheManualsIndex()
    {
        QFETCH(QString, command);
        startWithManual(true);
        RecordingOpener& opener = useOpener(true);
        // Both command names resolve to actions that open the same manual index.
        QAction* action = window_->commands().action(command.toStdString());
        QVERIFY(action->isEnabled());
        action->trigger();
        // The opener receives the absolute local-file URL of the index in the second folder, since
        // the first holds none.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path("second/index.html")).absoluteFilePath())});
        QVERIFY(prompter_->messages.isEmpty());
    }

    void helpTellsWhatCannotBeOpened()
    {
        startWithManual(true);
        RecordingOpener& opener = useOpener(false);
        trigger("Pomoc1");
        QCOMPARE(opener.opened.size(), 1);
        const auto* box = onlyMessage();
        QVERIFY(box);
        QCOMPARE(box->icon, Prompter::Icon::Error);
        QCOMPARE(box->title, text(ids::kErrorTitle));
        // When the opener fails, the message ends with the index path in native separators.
        QCOMPARE(box->text, text(ids::kCannotOpenViewer) + QDir::toNativeSeparators(help().manualIndex()));
    }

    void helpNamesTheFilesItLookedFor()
    {
        startWithManual(false);
        RecordingOpener& opener = useOpener(true);
        QVERIFY(command("Pomoc")->isEnabled());
        trigger("Pomoc");
        // With no index in any folder the opener is never called; the message instead names every
        // path that was looked for.
        QVERIFY(opener.opened.isEmpty());
        const auto* box = onlyMessage();
        QVERIFY(box);
        QCOMPARE(box->icon, Prompter::Icon::Error);
        QVERIFY(box->text.startsWith(text(ids::kManualMissing)));
        QVERIFY2(box->text.contains(path("first/index.html")) && box->text.contains(path("second/index.html")),
                 qPrintable(box->text));
    }

    void homeWebsiteOpensTheBuildsAddress_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a browser starts") << true;
        QTest::newRow("no browser") << false;
    }
    void homeWebsiteOpensTheBuildsAddress()
    {
        QFETCH(bool, opens);
        startWithManual(false);
        RecordingOpener& opener = useOpener(opens);
        QVERIFY(command("Info2")->isEnabled());
        trigger("Info2");
        // Both rows pass the build's home address to the opener; only a failed opening also shows
        // a box that repeats the address.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral(LUMTAR_HOME_URL))});
        if (opens) {
            QVERIFY(prompter_->messages.isEmpty());
            return;
        }
        const auto* box = onlyMessage();
        QVERIFY(box);
        QCOMPARE(box->text, text(ids::kCannotOpenViewer) + QStringLiteral(LUMTAR_HOME_URL));
    }

    void updateCheckTellsWhatTheServerSays_data()
    {
        // Each row gives the body served as Lumtar.inf, the expected icon as an int (the column
        // type), the message key the box text starts with, and substrings the box must contain.
        QTest::addColumn<QString>("file");  // empty: nobody listens
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("firstText");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("newer") << QStringLiteral("version=3.72\r\ndate=2026-11-30\r\nurl=https://example.com/get\r\n")
                               << static_cast<int>(Prompter::Icon::Information) << ids::kNewerProgram
                               << QStringList{"3.72", "2026-11-30", "https://example.com/get", "package manager"};
        QTest::newRow("same") << QStringLiteral("version=3.71\n") << static_cast<int>(Prompter::Icon::Information)
                              << ids::kProgramUpToDate << QStringList{"3.71"};
        QTest::newRow("unreachable") << QString() << static_cast<int>(Prompter::Icon::Warning)
                                     << ids::kUpdateCheckFailed << QStringList{};
    }
    void updateCheckTellsWhatTheServerSays()
    {
        QFETCH(QString, file);
        QFETCH(int, icon);
        QFETCH(int, firstText);
        QFETCH(QStringList, mentions);
        std::string url;
        auto server = std::make_unique<test::HttpTestServer>();
        // The address is taken before the server is reset, so the "unreachable" row points the
        // page at a port where nothing listens any more.
        url = server->url();
        if (file.isEmpty())
            server.reset();  // the port is given up: the connection is refused
        else
            server->route("/download/Lumtar.inf", {200, file.toStdString()});
        startWithManual(false);
        FirmwarePage& page = *window_->pages().firmware();
        page.serverAddress()->setText(QString::fromStdString(url));

        QVERIFY(page.programUpdate()->isEnabled());
        page.programUpdate()->click();
        // The check runs asynchronously; the first box shown ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!prompter_->messages.isEmpty(), kServerTimeoutMs);
        const auto* box = onlyMessage();
        QVERIFY(box);
        QCOMPARE(static_cast<int>(box->icon), icon);
        QCOMPARE(box->title, text(ids::kProgramUpdateTitle));
        QVERIFY2(box->text.startsWith(text(firstText)), qPrintable(box->text));
        for (const QString& mention : mentions)
            QVERIFY2(box->text.contains(mention), qPrintable(mention + " missing in: " + box->text));
        // The update button is enabled again after the check, and panel 0 repeats the start of the
        // box text.
        QVERIFY(page.programUpdate()->isEnabled());
        QVERIFY(panel(0).startsWith(text(firstText)));
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::HelpWindowTest)
#include "HelpWindowTest.moc"
