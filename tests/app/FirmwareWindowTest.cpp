/*
 * Drives the firmware page of a window: a flash file loaded from disk through the dialogs, and a
 * file list and file fetched from a local HTTP test server and then saved. init copies the data
 * files, stops if that failed, and starts the window with language 2. Each test that clicks a file
 * button first gives the window a FixedDialogs with the path that button should receive.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>

#include "../firmware/FirmwareFiles.h"
#include "../support/HttpTestServer.h"
#include "WindowTestSupport.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/FirmwarePage.h"
#include "app/PageArea.h"
#include "base/MessageKeys.h"

namespace lumtar {
namespace {

// Upper bound for the QTRY waits on replies from the test server.
constexpr int kServerTimeoutMs = 10000;

// Dialogues that answer with fixed paths.
class FixedDialogs : public FileDialogs {
public:
    // Returns the same path for every request, whatever the parent and request; the open path and
    // the save path are kept apart.
    FixedDialogs(QString open, QString save) : open_(std::move(open)), save_(std::move(save)) {}
    QString openFile(QWidget*, const Request&) override { return open_; }
    QString saveFile(QWidget*, const Request&) override { return save_; }

private:
    QString open_;
    QString save_;
};

// Reads the whole file in binary. If it cannot be opened, the stream fails and the result is an
// empty vector.
std::vector<std::uint8_t> readFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The firmware page on a window: files from disk and from the update server, their log lines,
// and the write button that waits for a file and an open port.
class FirmwareWindowTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    FirmwarePage& page() const { return *window_->pages().firmware(); }
    QString log() const { return page().log()->toPlainText(); }

private slots:
    void init()
    {
        enter({"base/Lumtar.sil", "data/smscenter.txt"});
        // enter() reports failures through QTest, so the window is not started on a working
        // directory that was not set up.
        if (QTest::currentTestFailed())
            return;
        Tokno::Options options;
        options.language = 2;
        start(options);
    }
    void cleanup() { leave(); }

    void aRefusedFileIsLoggedAndLeavesNothingToWrite()
    {
        const QString bad = path("bad.flsh");
        {
            std::ofstream out(bad.toStdString(), std::ios::binary);
            // Nine bytes of text are not a valid flash file, so opening it must be refused.
            out << "too short";
        }
        window_->files().setDialogs(std::make_unique<FixedDialogs>(bad, QString()));
        page().openFlash()->click();
        // The refusal leaves a line in the page's log, and the write button stays off because no
        // file was accepted.
        QVERIFY(!log().isEmpty());
        QVERIFY(!page().chipWrite()->isEnabled());
    }

    void aListedFileIsFetchedCheckedAndSaved()
    {
        test::HttpTestServer server;
        // The list answer is one '#'-separated line; its third field, "v412.flsh", is the name
        // shown in column 2 and the path served below.
        server.route("/download/Flash/flashinfo.txt", {200, "Vexa4#4.12#v412.flsh#2024-01-05#new#\r\n"});
        const auto file = firmware_test::firmware_bytes(firmware_test::counting_image(800), 110);
        server.route("/download/Flash/v412.flsh", {200, std::string(file.begin(), file.end())});
        page().serverAddress()->setText(QString::fromStdString(server.url()));

        page().serverList()->click();
        QTableWidget* list = page().fileList();
        // The list fills asynchronously, so the item is checked for existence before its text is
        // read, within the server timeout.
        QTRY_VERIFY_WITH_TIMEOUT(list->item(0, 2) && list->item(0, 2)->text() == QStringLiteral("v412.flsh"),
                                 kServerTimeoutMs);
        QCOMPARE(panel(0), text(ids::kFileListRead));

        // A double click on the name cell requests that file from the server.
        emit list->cellDoubleClicked(0, 2);
        // The save button becoming visible marks the fetched file as checked and loaded.
        QTRY_VERIFY_WITH_TIMEOUT(page().saveFlash()->isVisibleTo(&page()), kServerTimeoutMs);
        QCOMPARE(panel(0), text(ids::kFileLoaded));
        QVERIFY(log().startsWith(text(ids::kProgramFileRead)));
        // Nothing is written into a module while no port is open.
        QVERIFY(!page().chipWrite()->isEnabled());

        const QString saved = path("saved.flsh");
        window_->files().setDialogs(std::make_unique<FixedDialogs>(QString(), saved));
        page().saveFlash()->click();
        // The saved file has as many bytes as the server sent.
        QCOMPARE(readFile(saved).size(), file.size());
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::FirmwareWindowTest)
#include "FirmwareWindowTest.moc"
