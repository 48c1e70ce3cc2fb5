/*
 * Drives the window's configuration file commands through dialogs the test answers, then checks
 * the status panels, the prompter's messages and the configuration image. Each slot calls start()
 * for a fresh window whose FileDialogs is replaced by a test::ScriptedDialogs. The test queues
 * paths in dialogs_->answers before it triggers a command, and every dialog asked for is kept in
 * dialogs_->shown with its request and whether it was a save. The cases cover a save read back
 * byte for byte through kvx::encode, dialogs given no answer, files refused for their content, and
 * paths that cannot be opened or written.
 */
#include <functional>
#include <vector>

#include "WindowTestSupport.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "config/CodePage.h"
#include "config/ImageFields.h"
#include "config/KvxFile.h"
#include "config/ModelSetup.h"
#include "base/ModelTable.h"
#include "config/TransferRules.h"

namespace lumtar {
namespace {

// Keys handed to text() to build the expected panel and message strings, so the checks follow the
// window's own wording and not fixed text.
constexpr int kErrorTitle = 4;
constexpr int kNotConfigurationFile = 137;
constexpr int kFileReadSucceeded = 138;
constexpr int kFileNameFollows = 139;
constexpr int kHard = 140;
constexpr int kFileReadError = 141;
constexpr int kFileSaved = 144;
constexpr int kFileSavingError = 277;
constexpr int kIncorrectVersion = 292;

// Where a version-10 file keeps its version and model code: after the basic sections and the
// object description.
constexpr std::size_t kVersionAt = kvx::kOldFormatSize + 1024;
// The model code byte sits right after the version byte; the refused-file cases patch the version
// here and read the model here.
constexpr std::size_t kModelAt = kVersionAt + 1;

// Searches menu_entries() linearly for the first entry with this code whose ps_variant is false.
// If there is none it throws logic_error, which fails the test instead of returning a bad
// reference.
const MenuEntry& entryOf(int code)
{
    for (const MenuEntry& entry : menu_entries())
        if (entry.code == code && !entry.ps_variant)
            return entry;
    throw std::logic_error("no menu entry");
}

using test::readAll;
using test::writeAll;

}  // namespace

// The file commands of the window, with dialogs answered by the test. Each test runs in its
// own working directory with the data files.
class FileWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // Non-owning pointer; the window's file commands own the dialogs. Each start() resets it, so
    // it only refers to the dialogs of the latest window.
    test::ScriptedDialogs* dialogs_ = nullptr;

    // A fresh window whose dialogs the test answers.
    Tokno& start()
    {
        WindowFixture::start();
        // The raw pointer is taken before the move, because the unique_ptr is empty once it has
        // been moved into setDialogs.
        auto dialogs = std::make_unique<test::ScriptedDialogs>();
        dialogs_ = dialogs.get();
        window_->files().setDialogs(std::move(dialogs));
        return *window_;
    }

    // A model-5 configuration with values in the sections the newest files added.
    void fillConfiguration()
    {
        // Choosing model 5 lays out the image for that model, so the records and views set below
        // exist in it.
        window_->models().chooseMenuEntry(entryOf(5));
        image().set_modem_line("600100200");
        image().set_object_description("Hala 2\r\nwejście od podwórza");
        image().set_keypad_present(1, true);
        // Recomputes the keypad-dependent state after display 1 is marked present; the load check
        // expects extended_input_count() of 10 because of this.
        refresh_keypad_state(image(), false);
        image().record(BlockId::Phones, 0).set_text(fields::phone::number, "+48600100200");
        // Record 29 is written as well as record 0, so a section truncated to fewer records would
        // change the round trip.
        image().record(BlockId::Phones, 29).set_text(fields::phone::number, "+48600100230");
        image().view(BlockId::FailureText).set_text(fields::slot::failure_text,
                                                   CodePage::standard().from_utf8("Awaria zasilania ą"));
        // Changes made directly on the image raise no signal, so the document's changed() is
        // emitted by hand.
        emit window_->document().changed();
    }

private slots:
    void init() { enter({"data/smscenter.txt", "base/Lumtar.sil"}); }

    void cleanup() { leave(); }

    // qtFilter turns "description|patterns" pairs into Qt's form. A description that already ends
    // in parentheses keeps only that description, other descriptions get their patterns appended
    // in parentheses, ';' between patterns becomes a space, and pairs are joined by ";;". For
    // example, "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)".
    void theFilterTakesTheDialogsForm()
    {
        QCOMPARE(FileDialogs::qtFilter(QStringLiteral("Configuration file (*.kvx)|*.kvx")),
                 QStringLiteral("Configuration file (*.kvx)"));
        QCOMPARE(FileDialogs::qtFilter(QStringLiteral("Flash file|*.flsh")), QStringLiteral("Flash file (*.flsh)"));
        QCOMPARE(FileDialogs::qtFilter(QStringLiteral("Text|*.txt;*.log|All|*.*")),
                 QStringLiteral("Text (*.txt *.log);;All (*.*)"));
    }

    void aSavedConfigurationLoadsBackIntoAFreshWindow()
    {
        start();
        fillConfiguration();
        // Before saving, the packed failure message is still empty; the check at the end of the
        // save shows the save filled it.
        QCOMPARE(image().view(BlockId::FailureSms).get(fields::failure_sms::length), 0u);
        dialogs_->answers = {path("hala.kvx")};
        trigger("file_write");

        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        const FileDialogs::Request& asked = dialogs_->shown[0].request;
        QVERIFY(dialogs_->shown[0].save);
        // The save proposes "config.kvx" and the suffix "kvx", so a name typed without an
        // extension still gets one.
        QCOMPARE(asked.fileName, QStringLiteral("config.kvx"));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("kvx"));
        QCOMPARE(asked.filter, FileDialogs::qtFilter(text(136)));
        QVERIFY(!asked.filter.contains(QLatin1Char('|')));
        // The panel shows only the file name after the saved text, not the full path.
        QCOMPARE(panel(0), text(kFileSaved) + "hala.kvx");
        // Saving gathers first: the packed failure message follows its text.
        QVERIFY(image().view(BlockId::FailureSms).get(fields::failure_sms::length) > 0);
        const QByteArray saved = readAll(path("hala.kvx"));
        QCOMPARE(static_cast<std::size_t>(saved.size()), kvx::kCurrentSize);
        // The expected bytes are encoded after the save, because the save gathers into the image,
        // and an encoding taken before it would differ in the failure message.
        const std::vector<std::uint8_t> expected = kvx::encode(image());

        // A second start() builds a new window with new dialogs, so the load's dialog is again at
        // index 0 in dialogs_->shown.
        start();
        QVERIFY(!window_->pages().configurationShown());
        dialogs_->answers = {path("hala.kvx")};
        trigger("Wczytaj1");

        QVERIFY(!dialogs_->shown[0].save);
        // No config.kvx in the folder: no name is proposed (the dialog's Open stays off until one is chosen).
        QCOMPARE(dialogs_->shown[0].request.fileName, QString());
        QCOMPARE(dialogs_->shown[0].request.filter, FileDialogs::qtFilter(text(136)));
        // The panel joins the read text, the file's program version "3.71", the file-name text and
        // the name, in that order.
        QCOMPARE(panel(0), text(kFileReadSucceeded) + "3.71" + text(kFileNameFollows) + "hala.kvx");
        QCOMPARE(panel(1), text(kHard) + QString::fromUtf8(model_info(5).name));
        QVERIFY(window_->pages().configurationShown());
        // Byte-for-byte equality of the encodings shows that every section survives the round
        // trip, not only the values checked next.
        QVERIFY(kvx::encode(image()) == expected);
        QCOMPARE(image().modem_line(), std::string("600100200"));
        QCOMPARE(image().extended_input_count(), 10);  // keypad display 1 brings two inputs
        QVERIFY(prompter_->messages.empty());

        // The next load proposes the file read last.
        trigger("file_read");
        QCOMPARE(dialogs_->shown.size(), std::size_t{2});
        // Here the proposal is the full path of the file just read, while the first load proposed
        // nothing.
        QCOMPARE(dialogs_->shown[1].request.fileName, path("hala.kvx"));
    }

    // No answers are queued, so every dialog in this test comes back without a file.
    void cancelledDialogsChangeNothing()
    {
        start();
        QVERIFY(!window_->pages().configurationShown());
        trigger("file_read");
        QVERIFY(!window_->pages().configurationShown());

        fillConfiguration();
        // A known text in panel 0 shows afterwards that no command wrote a status.
        window_->status().setText(0, QStringLiteral("before"));
        const ConfigImage before = image();
        trigger("Za1");
        trigger("Wczytaj1");

        // Three dialogs were asked for, one each for file_read, Za1 and Wczytaj1, and none of them
        // wrote a file.
        QCOMPARE(dialogs_->shown.size(), std::size_t{3});
        QCOMPARE(panel(0), QStringLiteral("before"));
        QCOMPARE(QDir(dir_->path()).entryList({"*.kvx"}), QStringList{});
        // The save gathers before it asks for the file; nothing else happened.
        ConfigImage gathered = before;
        // The expected image is the saved state after the same gathering the save does, because
        // the gathering takes place before the dialog.
        finish_gather(gathered, CodePage::standard());
        QVERIFY(image() == gathered);
        QVERIFY(prompter_->messages.empty());
    }

    // Each case writes its bytes to refused.kvx, loads that file, and runs its own check. Every
    // case then requires that the image and panel 1 are exactly as they were.
    void aRefusedFileLeavesTheDocumentAsItWas()
    {
        ConfigImage model5;
        model5.set_model_code(5);
        struct Case {
            const char* name;
            std::vector<std::uint8_t> bytes;
            std::function<void()> check;
        };
        std::vector<Case> cases;
        // 996 bytes of 'x' carry no magic at all, so the file is refused as not being a
        // configuration file.
        cases.push_back({"no magic, 996 bytes", std::vector<std::uint8_t>(996, 'x'),
                         [this] { QCOMPARE(panel(0), text(kNotConfigurationFile)); }});
        cases.push_back({"version 11", kvx::encode(model5),
                         [this] { QCOMPARE(panel(0), text(kIncorrectVersion)); }});
        // Only the version byte changes, from a valid model-5 encoding to 11, so the version check
        // alone causes the refusal.
        cases.back().bytes[kVersionAt] = 11;
        cases.push_back({"model 5 in version 8", kvx::encode(model5), [this] {
                             QCOMPARE(prompter_->messages.size(), 1);
                             QCOMPARE(prompter_->messages[0].icon, Prompter::Icon::Error);
                             QCOMPARE(prompter_->messages[0].title, text(kErrorTitle));
                             QCOMPARE(prompter_->messages[0].text,
                                      QStringLiteral("Proszę użyć wersji 3.6 LumtarGSM do odczytu tego pliku"));
                             // In this case the reaction is an error box alone; panel 0 keeps the
                             // text set before the load.
                             QCOMPARE(panel(0), QStringLiteral("before"));
                         }});
        cases.back().bytes[kVersionAt] = 8;
        // Confirms that the patched file really names model 5, so this case tests that model with
        // version 8 and not some other model.
        QCOMPARE(cases.back().bytes[kModelAt], std::uint8_t{5});
        cases.push_back({"version 10 cut short", kvx::encode(model5),
                         [this] { QVERIFY(panel(0).startsWith(text(kFileReadError) + ' ')); }});
        // A full encoding cut to 5000 bytes passes the header checks but fails the read, which is
        // told as the read error followed by a space and a reason.
        cases.back().bytes.resize(5000);

        for (const Case& c : cases) {
            start();
            // Model 2 differs from the files' model 5, so a partial load would show in the image
            // comparison.
            window_->models().chooseMenuEntry(entryOf(2));
            image().set_modem_line("600100200");
            const ConfigImage before = image();
            const QString panel1 = panel(1);
            window_->status().setText(0, QStringLiteral("before"));
            prompter_->messages.clear();
            QVERIFY(writeAll(path("refused.kvx"), c.bytes));
            dialogs_->answers = {path("refused.kvx")};

            trigger("file_read");

            c.check();
            // QVERIFY2 names the failing case, since all the cases share these checks.
            QVERIFY2(image() == before, c.name);
            QCOMPARE(panel(1), panel1);
        }
    }

    void aFileThatCannotBeOpenedOrWrittenIsTold()
    {
        start();
        dialogs_->answers = {path("missing.kvx")};
        trigger("file_read");
        // Reading a path that does not exist reports the read error and leaves the start pages in
        // place.
        QVERIFY(panel(0).startsWith(text(kFileReadError)));
        QVERIFY(!window_->pages().configurationShown());

        // A model is chosen first so that there is a configuration to write.
        window_->models().chooseMenuEntry(entryOf(2));
        // The folder does not exist, so the write itself fails after the dialog.
        dialogs_->answers = {path("no-such-folder/config.kvx")};
        trigger("file_write");
        QVERIFY(panel(0).startsWith(text(kFileSavingError) + ' '));
        // Some reason text follows the space after the fixed saving-error text.
        QVERIFY(panel(0).size() > text(kFileSavingError).size() + 1);
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::FileWindowTest)
#include "FileWindowTest.moc"
