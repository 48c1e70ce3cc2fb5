/*
 * Runs the firmware page. A firmware file comes either from disk or from the update server's list;
 * it is checked and then kept in store_, which the update operations installed on each new worker
 * read from. Server replies arrive on the HTTP client's thread and are posted here through a
 * QPointer guard. Update progress comes back through the GuiFirmwareSink bridge as firmware_log
 * and update_running. While updating_ is set, keep refuses new files and the loading controls and
 * port commands are disabled; the write button is enabled only with a file loaded, an open port
 * and no update running.
 */
#include "app/firmware/FirmwareController.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include "app/CommandTable.h"
#include "app/FileDialogs.h"
#include "app/FileCommands.h"
#include "app/FirmwarePage.h"
#include "app/LinkController.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/firmware/GuiFirmwareSink.h"
#include "base/MessageKeys.h"
#include "config/AtomicFile.h"
#include "firmware/FirmwareList.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/FirmwareUpdate.h"
#include "link/Komunikacja.h"

namespace lumtar {

namespace {

constexpr const char* kSuffix = "flsh";
constexpr int kHeaders[] = {ids::kHardwareHeader, ids::kVersionHeader, ids::kFileNameHeader, ids::kDateHeader,
                            ids::kInfo};

// QSettings key under which the server field's trimmed text is kept between runs.
constexpr const char* kServerSetting = "update/server";

}  // namespace

FirmwareController::FirmwareController(Tokno& window, FirmwarePage& page)
    : QObject(&window), window_(window), page_(page),
      bridge_(std::make_unique<GuiFirmwareSink>(static_cast<FirmwareSink&>(*this)))
{
    // Only these two buttons are enabled here; the write button follows updateWriteButton, and the
    // save button is enabled once a fetched file is accepted.
    page_.openFlash()->setEnabled(true);
    page_.serverList()->setEnabled(true);
    connect(page_.openFlash(), &QPushButton::clicked, this, &FirmwareController::openFile);
    connect(page_.serverList(), &QPushButton::clicked, this, &FirmwareController::fetchList);
    connect(page_.saveFlash(), &QPushButton::clicked, this, &FirmwareController::saveFile);
    connect(page_.chipWrite(), &QPushButton::clicked, this, &FirmwareController::startUpdate);
    connect(page_.fileList(), &QTableWidget::cellDoubleClicked, this, [this](int row, int) { fetchFile(row); });
    // Opening a port can make the write button usable, so its state is recomputed.
    connect(&window_.link(), &LinkController::portOpened, this, &FirmwareController::updateWriteButton);
    // The bridge outlives every worker: the link controller, made before this object, ends
    // its worker first.
    window_.link().addWorkerSetup([this](Komunikacja& worker) { install_firmware_operations(worker, store_, *bridge_); });
    page_.serverAddress()->setPlaceholderText(QString::fromStdString(default_update_server()));
    // The field shows the stored address, and its placeholder shows the default server while the
    // field is empty.
    page_.serverAddress()->setText(QSettings().value(kServerSetting).toString());
    connect(page_.serverAddress(), &QLineEdit::editingFinished, this, [this] {
        QSettings().setValue(kServerSetting, page_.serverAddress()->text().trimmed());
    });
}

std::string FirmwareController::serverAddress() const
{
    return chosen_update_server(page_.serverAddress()->text().trimmed().toStdString());
}

FirmwareController::~FirmwareController() = default;

void FirmwareController::log(const Message& line)
{
    page_.log()->appendPlainText(uiText(window_.catalogue(), line));
}

bool FirmwareController::keep(std::optional<FirmwareFile> file)
{
    // replace refuses while an update runs; the refusal is logged and the stored file is left
    // unchanged.
    if (!store_.replace(std::move(file))) {
        log(Message::key(ids::kUpdateRunning));
        return false;
    }
    updateWriteButton();
    return true;
}

void FirmwareController::updateWriteButton()
{
    page_.chipWrite()->setEnabled(!updating_ && store_.loaded() && window_.link().portOpen());
}

void FirmwareController::openFile()
{
    // The loaded file is dropped before the dialog opens, so a cancelled or failed load leaves
    // nothing to write; during an update nothing is dropped and no dialog opens.
    if (!keep(std::nullopt))
        return;
    const Catalogue& catalogue = window_.catalogue();
    const QString name = window_.files().dialogs().openFile(
        &window_, {QStringLiteral("*.flsh"), FileDialogs::qtFilter(uiText(catalogue, ids::kFlashFileFilter)), kSuffix,
                   otherText(catalogue, "OpenDialog1.Title")});
    if (name.isEmpty())
        return;
    // Every log line of the load is shown, even for a rejected file; keep then gets no file and
    // the loaded flag stays cleared.
    FirmwareLoad load = load_firmware_file(toPath(name));
    for (const Message& line : load.log)
        log(line);
    keep(std::move(load.file));
}

void FirmwareController::fetchList()
{
    window_.link().status(0, Message::key(ids::kReadingFromServer));
    // The reply comes on the server client's thread. It is queued to this object's thread and
    // dropped if this object is gone by then.
    QPointer<FirmwareController> self(this);
    server_.fetch_list(serverAddress(), [self](const HttpResult& result) {
        QMetaObject::invokeMethod(self, [self, result] { if (self) self->listArrived(result); }, Qt::QueuedConnection);
    });
}

void FirmwareController::listArrived(const HttpResult& result)
{
    window_.link().status(0, server_outcome_text(ServerRequest::List, result.outcome));
    // Only a completed request is parsed; any other outcome shows just the status text.
    if (result.outcome == HttpOutcome::Done)
        showList(parse_firmware_list(result.body));
}

void FirmwareController::showList(const FirmwareList& list)
{
    QTableWidget* grid = page_.fileList();
    QStringList headers;
    for (const int key : kHeaders)
        headers << uiText(window_.catalogue(), key);
    grid->setHorizontalHeaderLabels(headers);
    // Grown to hold every entry, never fewer rows than the page was made with.
    grid->setRowCount(std::max<int>(FirmwarePage::kListRows, static_cast<int>(list.rows.size())));
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < FirmwarePage::kListColumns; ++column) {
            const bool filled = row < static_cast<int>(list.rows.size());
            grid->setItem(row, column,
                          new QTableWidgetItem(filled ? fromUtf8(list.rows[static_cast<std::size_t>(row)]
                                                                      [static_cast<std::size_t>(column)])
                                                      : QString()));
        }
    // During an update the list stays disabled, even after a refresh.
    grid->setEnabled(!updating_);
}

void FirmwareController::fetchFile(int row)
{
    const QTableWidgetItem* item = page_.fileList()->item(row, static_cast<int>(FirmwareList::kNameColumn));
    const std::string name = item ? item->text().toStdString() : std::string();
    // A double click on a row with no name item or an empty name does nothing.
    if (name.empty())
        return;
    // A name for which no file URL can be built is logged and never requested.
    if (!firmware_file_url(serverAddress(), name)) {
        log(Message::key(ids::kListNameRefused).then_text(name));
        return;
    }
    window_.link().status(0, Message::key(ids::kLoadingFile).then_text(name));
    QPointer<FirmwareController> self(this);
    server_.fetch_file(serverAddress(), name, [self](const HttpResult& result) {
        QMetaObject::invokeMethod(self, [self, result] { if (self) self->fileArrived(result); }, Qt::QueuedConnection);
    });
}

void FirmwareController::fileArrived(const HttpResult& result)
{
    window_.link().status(0, server_outcome_text(ServerRequest::File, result.outcome));
    if (result.outcome != HttpOutcome::Done)
        return;
    // The downloaded body goes through the same checks as a disk file, marked as coming from the
    // server.
    FirmwareLoad load = check_firmware(result.body, FirmwareSource::Server);
    for (const Message& line : load.log)
        log(line);
    const bool accepted = load.file.has_value();
    // keep runs even for a rejected file, which clears the loaded flag. The save button appears
    // only when a file was both accepted and kept.
    if (keep(std::move(load.file)) && accepted) {
        page_.saveFlash()->show();
        page_.saveFlash()->setEnabled(true);
    }
}

void FirmwareController::saveFile()
{
    // A copy of the stored file is taken; with nothing loaded, no dialog opens.
    const std::optional<FirmwareFile> file = store_.file();
    if (!file)
        return;
    const Catalogue& catalogue = window_.catalogue();
    const QString name = window_.files().dialogs().saveFile(
        &window_, {QStringLiteral("*.flsh"), FileDialogs::qtFilter(uiText(catalogue, ids::kFlashFileFilter)), kSuffix,
                   uiText(catalogue, ids::kFlashFileSaving)});
    if (name.isEmpty())
        return;
    // The file is written atomically, and any fault is reported as one log line.
    if (const auto fault = write_file_atomically(toPath(name), serialize_firmware(*file)))
        log(Message::key(ids::kFileSavingError));
}

void FirmwareController::startUpdate()
{
    const Catalogue& catalogue = window_.catalogue();
    // A declined confirmation queues nothing, and so does having no worker.
    if (!window_.prompter().question(&window_, Prompter::Icon::Question, uiText(catalogue, ids::kQuestionTitle),
                                     uiText(catalogue, ids::kConfirmUpgrade)))
        return;
    if (Komunikacja* worker = window_.link().worker())
        queue_firmware_update(*worker);
}

void FirmwareController::firmware_log(const Message& line)
{
    log(line);
}

void FirmwareController::update_running(bool running)
{
    updating_ = running;
    // Loading and saving controls are locked for the whole update and unlocked when it ends.
    for (QWidget* control : {static_cast<QWidget*>(page_.openFlash()), static_cast<QWidget*>(page_.serverList()),
                             static_cast<QWidget*>(page_.saveFlash())})
        control->setEnabled(!running);
    // The list is re-enabled only if it has been filled, which shows as an item in its first cell.
    page_.fileList()->setEnabled(!running && page_.fileList()->item(0, 0) != nullptr);
    // Both port-opening commands, where the command table has them, are locked while the update
    // runs.
    for (const char* command : {"open_comm", "OtwarcieportuCOM1"})
        if (QAction* action = window_.commands().action(command))
            action->setEnabled(!running);
    // The quiet port during an update is no lost module.
    window_.link().setLinkTimerRunning(!running);
    // Recomputed last, after updating_ has taken its new value.
    updateWriteButton();
}

}  // namespace lumtar
