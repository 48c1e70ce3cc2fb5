/*
 * Runs the main window, Tokno, against copies of the shipped data files and checks what it shows,
 * how it relabels itself when the language changes, and what it writes back on close. The
 * WindowFixture base gives each test a fresh temporary working directory, catalogue, recording
 * prompter and window. init() runs first and writes smscenter.txt, whose first byte the window
 * reads as its start language and rewrites on a confirmed close. The private helpers read the
 * extended input grid's model and the shipped catalogue's Polish texts, so results can be compared
 * with the active language and with Polish at once.
 */
#include <cerrno>
#include <cstring>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "WindowTestSupport.h"
#include "app/FirmwarePage.h"
#include "app/InfoPage.h"
#include "app/LanguageMenu.h"
#include "app/PageArea.h"
#include "app/EditorPages.h"
#include "app/ModelController.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/OutputsPage.h"
#include "app/grid/GridModel.h"
#include "app/grid/GridView.h"
#include "config/ImageFields.h"
#include "platform/PortList.h"

namespace lumtar {
namespace {

using test::readAll;

// The shipped catalogue, as it stands beside the program.
QByteArray shippedCatalogue()
{
    // Read from the source tree, not the test directory, so tests that overwrite their copy of
    // Lumtar.sil still get the original texts.
    return readAll(QStringLiteral(LUMTAR_SOURCE_DIR "/base/Lumtar.sil"));
}

// The shipped catalogue with the Italian texts of the given keys emptied.
QByteArray withoutItalian(const QByteArray& catalogue, const QByteArrayList& keys)
{
    // Only lines with exactly eight tab-separated columns are changed; splitting and joining any
    // other line on tabs gives it back as it was.
    QByteArrayList lines = catalogue.split('\n');
    for (QByteArray& line : lines) {
        QByteArrayList columns = line.split('\t');
        if (columns.size() == 8 && keys.contains(columns[0]))
            columns[3].clear();
        // For the line "Wyjcie1\ta\tb\tc\td\te\tf\tg" the fourth column "c" becomes empty, and the
        // rest of the line stays in place.
        line = columns.join('\t');
    }
    return lines.join('\n');
}

}  // namespace

// Each test runs in its own working directory holding copies of the data files.
class WindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // The first byte is the start language, here 1; each of the two following lines is a centre,
    // which is why the tests expect two items after a start.
    const QByteArray smsCentres_ = "1\n+48501200777#Orange#\n+48601000310#Plus#\n";

    // The choices of a cell of the input grid and what the cell shows.
    const GridModel& inputGrid() const
    {
        // The static_cast relies on the extended inputs page's grid having a GridModel as its
        // model.
        return *static_cast<const GridModel*>(window_->models().editors().extendedInputs()->inputs()->model());
    }
    QStringList choices(int row, int column) const { return inputGrid().cell(row, column).choices; }
    QString shown(int row, int column) const { return inputGrid().index(row, column).data().toString(); }
    // Loads a separate catalogue that stays in language 1, so it gives the Polish text whatever
    // language the window has switched to.
    QString polish(int ids) const
    {
        Catalogue polish;
        polish.load_text(shippedCatalogue().toStdString());
        return uiText(polish, ids);
    }

private slots:
    void init()
    {
        // Only these two files are copied; smscenter.txt is written next so that its language byte
        // is known to every test.
        enter({"data/mmscdata.txt", "base/Lumtar.sil"});
        QVERIFY(test::writeAll(path("smscenter.txt"), smsCentres_));
    }

    void cleanup() { leave(); }

    // The default smscenter.txt starts with '1', so language 1 is checked, and a clean start shows
    // no message.
    void startsWithCaptionNoConnectionAndOnlyTheFirmwarePage()
    {
        Tokno& window = start();
        QCOMPARE(window.windowTitle(), QStringLiteral("Lumtar GSM v3.71 KORVO elektronik[*]"));
        QVERIFY(!window.isWindowModified());
        QVERIFY(prompter_->messages.isEmpty());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first status panel holds text 205 before any connection.
        QCOMPARE(window.status().text(0), uiText(*catalogue_, 205));
        QVERIFY(!window.status().text(0).isEmpty());
        QVERIFY(!window.pages().info()->isVisible());
        QVERIFY(window.pages().firmware()->isVisible());
        QCOMPARE(window.width(), Tokno::kClientWidth);
        QCOMPARE(command("Wyjcie1")->text(), QStringLiteral("&Wyjście"));
        QCOMPARE(window.languages().checked(), 1);
    }

    // Showing the window lists the ports again: an entry that is no longer present goes, but the
    // text the user typed in the edit field stays.
    void showingTheWindowListsThePortsAgainAndKeepsTheChosenDevice()
    {
        Tokno& window = start();
        QComboBox* box = window.ports().ports();
        // A port that has gone since the window was made, and a device the user typed.
        box->addItem(QStringLiteral("/dev/lumtar-gone"));
        box->setEditText(QStringLiteral("/dev/lumtar-typed"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->findText(QStringLiteral("/dev/lumtar-gone")), -1);
        // The box then holds exactly the ports the platform reports.
        QCOMPARE(box->count(), static_cast<int>(list_serial_ports().size()));
        QCOMPARE(box->currentText(), QStringLiteral("/dev/lumtar-typed"));
    }

    void everyCommandIsPresentWithItsKey()
    {
        start();
        struct Expected {
            const char* name;
            QKeySequence key;
            bool enabled;
        };
        // A key of 0 means no shortcut. Only the module read and write commands, their menu twins
        // and the modem button "air" are expected to start disabled.
        const Expected commands[] = {
            {"file_read", 0, true},        {"Wczytaj1", QKeySequence::Open, true}, {"file_write", 0, true},
            {"Za1", QKeySequence::Save, true},             {"Vexa201", Qt::Key_F2, true}, {"Vexa301", Qt::Key_F3, true},
            {"Vexa401", Qt::Key_F6, true}, {"Vexa40PS1", Qt::Key_F7, true}, {"Vexa501", Qt::Key_F8, true},
            {"Vexa50PS1", Qt::Key_F9, true}, {"Vexa40Gate1", 0, true},  {"Vexa40GatePS1", 0, true},
            {"Vexa40PLUS1", 0, true},     {"Vexa40PLUS1PS", 0, true},   {"Vexa35p", 0, true},
            {"Vexa35PS1", 0, true},       {"Wyjcie1", 0, true},          {"open_comm", 0, true},
            {"OtwarcieportuCOM1", 0, true}, {"module_read", 0, false},   {"Odczytmenu", Qt::Key_F4, false},
            {"module_write", 0, false},    {"Zapismenu", Qt::Key_F5, false}, {"Dodaj1", 0, true},
            {"Usu1", 0, true},             {"Dodaj2", 0, true},           {"Usu2", 0, true},
            {"Dodaj", 0, true},            {"usun", 0, true},             {"dodajlcd", 0, true},
            {"Usu3", 0, true},             {"air", 0, false},             {"Pomoc", 0, true},
            {"Pomoc1", 0, true},           {"Info2", 0, true},            {"Oprogramie1", 0, true},
            {"exit", 0, true},
        };
        for (const auto& expected : commands) {
            QAction* action = command(expected.name);
            QVERIFY2(action, expected.name);
            QCOMPARE(action->shortcut(), expected.key);
            QVERIFY2(action->isEnabled() == expected.enabled, expected.name);
        }
        // The trailing blank in the text is expected as it stands.
        QCOMPARE(command("Vexa40PS1")->text(), QStringLiteral("Vexa4.0-PS "));
        QCOMPARE(command("file_read")->toolTip(), QStringLiteral("Odczyt ustawień z pliku"));
        QVERIFY(window_->findChild<QWidget*>("Porty"));
        QVERIFY(window_->findChild<QWidget*>("skan"));
        // A command is disabled until a part of the program binds it once; it then works, and a
        // second binding is refused. The window binds every help command itself.
        QMainWindow bare;
        // A fresh table on a bare main window already holds the action but leaves it disabled
        // until bind succeeds.
        CommandTable table(&bare);
        QVERIFY(!table.action("Pomoc")->isEnabled());
        QVERIFY(table.bind("Pomoc", [] {}));
        QVERIFY(table.action("Pomoc")->isEnabled());
        QVERIFY(!table.bind("Pomoc", [] {}));
        // The window's own table refuses the binding because the window bound "Pomoc" itself.
        QVERIFY(!window_->commands().bind("Pomoc", [] {}));
        // The modem button is bound already and waits for a session.
        QVERIFY(!window_->commands().bind("air", [] {}));
        QVERIFY(!command("air")->isEnabled());
    }

    // Every list and header of the grids follows the language; the values stay what they were.
    void switchingToEnglishRelabelsControlsAndEditorLists()
    {
        start();
        // The record written below is the first extended input.
        command("Vexa401")->trigger();
        // Type 3 selects index 3 of the type list; in English that is "ARM/DISARM", the fourth of
        // the seven choices.
        window_->document().image().record(BlockId::ExtendedInputs, 0).set(fields::extended_input::type, 3);
        // Emitting changed makes the grid read the new value, so shown() reflects it.
        emit window_->document().changed();
        // Copied so the test can show later that relabelling left every stored value untouched.
        const ConfigImage before = window_->document().image();
        QCOMPARE(shown(0, 2), polish(345));

        // Menu item 2 is English, as both the catalogue and the checked mark confirm.
        window_->languages().item(2)->trigger();
        QCOMPARE(catalogue_->language(), 2);
        QCOMPARE(window_->languages().checked(), 2);
        QCOMPARE(command("Wyjcie1")->text(), QStringLiteral("&Exit"));
        QCOMPARE(command("file_read")->toolTip(), QStringLiteral("Read settings from file"));
        QCOMPARE(window_->languages().item(4)->text(), QStringLiteral("German"));
        QCOMPARE(window_->commands().menu("Plik1")->title(), QStringLiteral("&File"));
        QCOMPARE(choices(0, 2),
                 QStringList({"Info", "24H", "INSTANT", "ARM/DISARM", "DELAYED", "COUNTING", "INTERIOR DELAYED"}));
        QCOMPARE(choices(0, 1), QStringList({"NO", "NC", "EOL", "2EOL/NC", "2EOL/NO", "off"}));
        // Row 6 offers only three wiring choices, unlike the six of row 0.
        QCOMPARE(choices(6, 1), QStringList({"NO", "NC", "off"}));
        QCOMPARE(shown(0, 2), QStringLiteral("ARM/DISARM"));
        QCOMPARE(inputGrid().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Type"));
        // The events list of output 0 is relabelled too; its third entry reads "Alarm".
        const QAbstractItemModel* events = window_->models().editors().outputs()->events(0)->model();
        QCOMPARE(events->index(2, 0).data().toString(), QStringLiteral("Alarm"));
        QVERIFY(window_->document().image() == before);

        // Switching back to 1 restores the Polish captions and lists; the grid still shows type 3,
        // now in Polish.
        window_->languages().item(1)->trigger();
        QCOMPARE(command("Wyjcie1")->text(), QStringLiteral("&Wyjście"));
        QCOMPARE(choices(0, 1).last(), polish(181));
        QCOMPARE(choices(0, 2).first(), polish(124));
        QCOMPARE(shown(0, 2), polish(345));
        QVERIFY(window_->document().image() == before);
    }

    // Choosing the active language again rebuilds the lists but leaves the controls alone.
    void theActiveLanguageAgainRebuildsTheListsOnly()
    {
        start();
        command("Vexa401")->trigger();
        // Changing the caption by hand shows whether choosing the active language rewrites the
        // controls: it must stay "changed".
        command("Wyjcie1")->setText(QStringLiteral("changed"));
        window_->languages().item(1)->trigger();
        QCOMPARE(command("Wyjcie1")->text(), QStringLiteral("changed"));
        QCOMPARE(choices(0, 1).last(), polish(181));
        // The type list is still filled with its seven entries.
        QCOMPARE(choices(0, 2).size(), 7);
    }

    void anEmptyTranslationKeepsTheShownText()
    {
        // Language 3's texts of these two keys are emptied, so switching to it must keep their
        // Polish caption and tooltip.
        QVERIFY(test::writeAll(path("Lumtar.sil"), withoutItalian(shippedCatalogue(), {"Wyjcie1", "file_read"})));
        start();
        window_->switchLanguage(3);
        QCOMPARE(window_->languages().checked(), 3);
        QCOMPARE(command("Wyjcie1")->text(), QStringLiteral("&Wyjście"));
        QCOMPARE(command("file_read")->toolTip(), QStringLiteral("Odczyt ustawień z pliku"));
        // 9 is not a language: the switch is ignored and language 3 stays active and checked.
        window_->switchLanguage(9);
        QCOMPARE(window_->languages().checked(), 3);
        QCOMPARE(catalogue_->language(), 3);
    }

    void theStartLanguageComesFromTheFileOrTheOption_data()
    {
        QTest::addColumn<QByteArray>("firstByte");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("language");
        // Option 0 means no language option is set, so the file's first byte decides; a byte that
        // is no language falls back to 1.
        QTest::newRow("Italian") << QByteArray("3") << 0 << 3;
        QTest::newRow("English") << QByteArray("2") << 0 << 2;
        QTest::newRow("not a language") << QByteArray("9") << 0 << 1;
        QTest::newRow("option wins") << QByteArray("3") << 2 << 2;
    }

    void theStartLanguageComesFromTheFileOrTheOption()
    {
        QFETCH(QByteArray, firstByte);
        QFETCH(int, option);
        QFETCH(int, language);
        // Only the first byte is replaced; both centre lines stay, so two centres are still read.
        QVERIFY(test::writeAll(path("smscenter.txt"), firstByte + smsCentres_.mid(1)));
        Tokno::Options options;
        // Setting the option makes it win over the file, as the "option wins" row expects language
        // 2 against a byte of '3'.
        if (option)
            options.language = option;
        start(options);
        QCOMPARE(catalogue_->language(), language);
        QCOMPARE(window_->languages().checked(), language);
        QCOMPARE(window_->startupFiles().sms_centres().items().size(), std::size_t{2});
        QVERIFY(prompter_->messages.isEmpty());
    }

    // A confirmed close asks one question, runs the link shutdown callback and writes back only
    // the language byte.
    void aConfirmedCloseChangesOnlyTheLanguageByte()
    {
        start();
        window_->show();
        bool linkEnded = false;
        window_->setLinkShutdown([&] { linkEnded = true; });
        window_->switchLanguage(4);
        QVERIFY(window_->close());
        QVERIFY(linkEnded);
        QCOMPARE(prompter_->questions.size(), 1);
        QCOMPARE(prompter_->questions[0].icon, Prompter::Icon::Question);
        QCOMPARE(prompter_->questions[0].title, uiText(*catalogue_, 207));
        QCOMPARE(prompter_->questions[0].text, uiText(*catalogue_, 206));
        QByteArray expected = smsCentres_;
        // Language 4 was chosen, so byte 0 changes from '1' to '4' and the centre lines are
        // written back unchanged.
        expected[0] = '4';
        QCOMPARE(readAll(path("smscenter.txt")), expected);
    }

    // Started from a desktop menu: the files come from the installed folder, which the program
    // must not write; the language goes into a copy in the user's data folder.
    void aConfirmedCloseAfterAnInstalledStartKeepsTheLanguageInTheUsersCopy()
    {
        // Both data files move into "installed", and data_dir points the window there.
        QVERIFY(QDir().mkpath(path("installed")));
        QVERIFY(QFile::rename(path("smscenter.txt"), path("installed/smscenter.txt")));
        QVERIFY(QFile::rename(path("Lumtar.sil"), path("installed/Lumtar.sil")));
        Tokno::Options options;
        options.data_dir = path("installed").toStdString();
        start(options);
        QCOMPARE(window_->startupFiles().sms_centres().items().size(), std::size_t{2});
        window_->switchLanguage(5);
        QVERIFY(window_->close());
        QVERIFY(prompter_->messages.isEmpty());
        QByteArray expected = smsCentres_;
        expected[0] = '5';
        // The copy goes under user-data, which the fixture set as XDG_DATA_HOME, in the folder
        // "lumtar"; the installed file keeps byte '1'.
        QCOMPARE(readAll(path("user-data/lumtar/smscenter.txt")), expected);
        QCOMPARE(readAll(path("installed/smscenter.txt")), smsCentres_);

        // A copy that cannot be made is told, and the window closes all the same.
        QVERIFY(QFile::remove(path("user-data/lumtar/smscenter.txt")));
        // Replacing the folder with a plain file of the same name makes the copy impossible to
        // create.
        QVERIFY(QDir(path("user-data")).removeRecursively());
        QVERIFY(test::writeAll(path("user-data"), QByteArray("in the way")));
        start(options);
        QVERIFY(window_->close());
        QCOMPARE(prompter_->messages.size(), 1);
        QCOMPARE(prompter_->messages[0].title, uiText(*catalogue_, 4));
        // The error box's title is text 4 and its text opens with text 277; the installed file is
        // still left alone.
        QVERIFY(prompter_->messages[0].text.startsWith(uiText(*catalogue_, 277)));
        QCOMPARE(readAll(path("installed/smscenter.txt")), smsCentres_);
    }

    void aCancelledCloseChangesNothing()
    {
        start();
        window_->show();
        bool linkEnded = false;
        window_->setLinkShutdown([&] { linkEnded = true; });
        window_->switchLanguage(2);
        // Answering no refuses the close: the window stays up, the link is not ended and the file
        // keeps language 1.
        prompter_->answer = false;
        QVERIFY(!window_->close());
        QVERIFY(window_->isVisible());
        QVERIFY(!linkEnded);
        QCOMPARE(readAll(path("smscenter.txt")), smsCentres_);
    }

    void withoutSmsCentresTheCatalogueFileIsNotReadAndNoFileIsMade()
    {
        // With no SMS centres file and a broken catalogue file, only one error is expected, about
        // the missing centres, so the catalogue file was not read.
        QFile::remove(path("smscenter.txt"));
        QVERIFY(test::writeAll(path("Lumtar.sil"), "not a catalogue"));
        start();
        QCOMPARE(prompter_->messages.size(), 1);
        QCOMPARE(prompter_->messages[0].icon, Prompter::Icon::Error);
        QCOMPARE(prompter_->messages[0].title, uiText(*catalogue_, 4));
        // The fixed text, then where the file was looked for and why it is not there.
        const QStringList lines = prompter_->messages[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), uiText(*catalogue_, 229));
        QCOMPARE(lines.value(1), QFileInfo(path("smscenter.txt")).absoluteFilePath());
        // The last line is the system's message for a file that does not exist.
        QCOMPARE(lines.last(), QString::fromLocal8Bit(std::strerror(ENOENT)));
        // Polish stays active, but no item is marked: nothing was read to mark.
        QCOMPARE(catalogue_->language(), 1);
        // Checked 0 means no language item is marked.
        QCOMPARE(window_->languages().checked(), 0);
        QVERIFY(window_->startupFiles().sms_centres().items().empty());
        window_->switchLanguage(2);
        // Closing after a language switch must not create smscenter.txt.
        QVERIFY(window_->close());
        QVERIFY(!QFile::exists(path("smscenter.txt")));
    }

    void anUnusableCatalogueFileKeepsTheBuiltInOne_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("contents");
        // The three cases are a missing file, bytes that are not text, and a file whose only
        // section is captions.
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("not text") << true << QByteArray("\x00\x01\x02\xff", 4);
        QTest::newRow("no strings section") << true << QByteArray("[captions]\nWyjcie1\ta\tb\t\t\t\t\t\n");
    }

    void anUnusableCatalogueFileKeepsTheBuiltInOne()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, contents);
        QFile::remove(path("Lumtar.sil"));
        if (present)
            QVERIFY(test::writeAll(path("Lumtar.sil"), contents));
        start();
        QCOMPARE(prompter_->messages.size(), 1);
        const QString text = prompter_->messages[0].text;
        // The first line is a fixed constant rather than a catalogue text, since the catalogue it
        // would come from is the one that failed.
        const QString fixed = QString::fromLatin1(StartupFiles::kCatalogueOpenError);
        // The fixed text, then the file's full path, then why it cannot be used.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), fixed);
        QCOMPARE(lines.value(1), QFileInfo(path("Lumtar.sil")).absoluteFilePath());
        // At least three lines, with a non-empty reason last; the exact reason is checked only for
        // a missing file.
        QVERIFY(lines.size() >= 3 && !lines.last().isEmpty());
        if (!present)
            QCOMPARE(lines.last(), QString::fromLocal8Bit(std::strerror(ENOENT)));
        // Text 205 still matches a default-built catalogue, which shows that the built-in texts
        // stayed in use.
        const Catalogue builtIn;
        QCOMPARE(uiText(*catalogue_, 205), uiText(builtIn, 205));
        QVERIFY(!uiText(*catalogue_, 205).isEmpty());
    }

    void eachSurplusOperatorFieldIsReported()
    {
        // The second operator line carries two fields more than the first, "x" and "y"; two
        // messages are expected, one for each, and both operators are still loaded.
        QVERIFY(test::writeAll(path("mmscdata.txt"), "A#1#2#3#4#5#6#7#\nB#1#2#3#4#5#6#7#x#y#\n"));
        start();
        QCOMPARE(prompter_->messages.size(), 2);
        for (const auto& message : prompter_->messages)
            QCOMPARE(message.text, uiText(*catalogue_, 229) + "\n" + QFileInfo(path("mmscdata.txt")).absoluteFilePath() +
                                       "\n" + uiText(*catalogue_, 925));
        QCOMPARE(window_->startupFiles().mms_operators().operators().size(), std::size_t{2});
    }

    // "Oprogramie1" brings up the about page with the version "3.71"; its OK button hides it
    // again.
    void aboutShowsTheInfoTabUntilOk()
    {
        start();
        window_->show();
        command("Oprogramie1")->trigger();
        InfoPage* about = window_->pages().about();
        QVERIFY(about->isVisible());
        QCOMPARE(about->version(), QStringLiteral("3.71"));
        about->okButton()->click();
        QVERIFY(!about->isVisible());

        // An editor page added before showConfiguration must sit in the info tab ahead of the
        // firmware tab.
        auto* page = new QWidget;
        page->setObjectName("editor");
        window_->pages().addEditorPage(page);
        window_->pages().showConfiguration();
        QTabWidget* info = window_->pages().info();
        QVERIFY(info->isVisible());
        const int firmware = info->indexOf(window_->pages().firmware());
        QVERIFY(info->indexOf(page) >= 0);
        QVERIFY(info->indexOf(page) < firmware);
        QCOMPARE(info->tabText(firmware), QStringLiteral("Aktualizacja"));
        // With the info tab showing, "Oprogramie1" makes the about page its current tab.
        command("Oprogramie1")->trigger();
        QCOMPARE(info->currentWidget(), about);
    }
};

}  // namespace lumtar

// Q_OBJECT is declared in this .cpp, so the moc output included below is needed for QTEST_MAIN to
// build the test runner.
QTEST_MAIN(lumtar::WindowTest)
#include "WindowTest.moc"
