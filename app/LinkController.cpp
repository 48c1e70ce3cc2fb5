/*
 * Drives the serial link from the window. Commands bound in the constructor call openClose, which
 * either opens the chosen port at once or starts a scanning worker. startWorker builds a new
 * Komunikacja each time, reporting to bridge_, which carries the worker's calls back here on the
 * window's thread. Closing, a failed scan and the window's shutdown all go through retire: it
 * abandons the bridge and hands worker and port to a LinkCloser, and closed() resets the commands
 * once the closer finishes. portOpen_, scanning_ and closer_ decide what the next press does.
 */
#include "app/LinkController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include <map>

#include "app/ActivityIndicator.h"
#include "app/CommandTable.h"
#include "app/FirmwarePage.h"
#include "app/GuiLinkObserver.h"
#include "app/LanguageMenu.h"
#include "app/LinkCloser.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/PortSelector.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "base/MessageKeys.h"
#include "link/Komunikacja.h"
#include "link/Operations.h"
#include "link/PortDoctor.h"
#include "link/PortScan.h"
#include "platform/PortList.h"
#include "status/StatusReaders.h"
#include "status/StatusSink.h"

namespace lumtar {

namespace {

// Pause between the worker's end and the purge when the window closes.
constexpr std::uint32_t kExitPauseMs = 500;

Prompter::Icon promptIcon(BoxKind kind)
{
    // Information falls out of the switch to the last return, so it also gets the information
    // icon.
    switch (kind) {
    case BoxKind::Error:
        return Prompter::Icon::Error;
    case BoxKind::Warning:
        return Prompter::Icon::Warning;
    case BoxKind::Question:
        return Prompter::Icon::Question;
    case BoxKind::Information:
        break;
    }
    return Prompter::Icon::Information;
}

}  // namespace

LinkController::LinkController(Tokno& window)
    : QObject(&window),
      window_(window),
      bridge_(std::make_unique<GuiLinkObserver>(*this)),
      indicator_(new ActivityIndicator(window.statusBar()))
{
    window_.statusBar()->addPermanentWidget(indicator_);
    linkTimer_.setObjectName("linktimer");
    linkTimer_.setInterval(kLinkTimerMs);
    connect(&linkTimer_, &QTimer::timeout, this, &LinkController::linkTimerTick);
    // The language switch relabels the open command from the catalogue; the link's own
    // caption is put back after it.
    connect(&window_.languages(), &LanguageMenu::chosen, this, &LinkController::relabel);
    bindCommands();
    refreshPorts();
    window_.setLinkShutdown([this] { shutdown(); });
}

LinkController::~LinkController()
{
    // Nothing may wait on the window any more; the worker ends within its current read.
    bridge_->abandon();
    // Deleting a closer still running joins its thread, so destruction waits for that sequence; a
    // worker still held is then destroyed here.
    delete closer_;
    worker_.reset();
}

void LinkController::bindCommands()
{
    CommandTable& commands = window_.commands();
    // The two names bound to openClose differ only in forgetIdentity. The reads go through
    // readConfiguration's check for unsaved changes, while the writes are queued directly.
    commands.bind("open_comm", [this] { openClose(true); });
    commands.bind("OtwarcieportuCOM1", [this] { openClose(false); });
    commands.bind("module_read", [this] { readConfiguration(); });
    commands.bind("Odczytmenu", [this] { readConfiguration(); });
    commands.bind("module_write", [this] { enqueue(op::kWriteConfig); });
    commands.bind("Zapismenu", [this] { enqueue(op::kWriteConfig); });
}

void LinkController::addWorkerSetup(std::function<void(Komunikacja&)> setup)
{
    workerSetups_.push_back(std::move(setup));
}

void LinkController::setPortScan(std::function<PortScan()> makeScan)
{
    makeScan_ = std::move(makeScan);
}

void LinkController::markSimulated(const QString& device)
{
    simulatedDevice_ = device;
}

bool LinkController::sessionActive() const
{
    return worker_ && worker_->session_active();
}

void LinkController::readConfiguration()
{
    // A read replaces the configuration: changes not yet saved are given up knowingly.
    if (window_.mayDiscardChanges())
        enqueue(op::kReadConfig);
}

bool LinkController::enqueue(int code)
{
    return worker_ && worker_->enqueue(code);
}

void LinkController::refreshPorts()
{
    QComboBox* box = window_.ports().ports();
    box->clear();
    // Each item keeps the display name as text and the device path as data, which chosenDevice
    // reads back.
    for (const SerialPortEntry& entry : list_serial_ports())
        box->addItem(fromUtf8(entry.display_name()), fromUtf8(entry.device));
}

void LinkController::fillPortBox(const std::vector<std::string>& devices)
{
    // Scanned devices the system no longer lists still show, under their bare path.
    std::map<std::string, std::string> shown;
    for (const SerialPortEntry& entry : list_serial_ports())
        shown[entry.device] = entry.display_name();
    QComboBox* box = window_.ports().ports();
    box->clear();
    for (const std::string& device : devices) {
        const auto found = shown.find(device);
        box->addItem(fromUtf8(found == shown.end() ? device : found->second), fromUtf8(device));
    }
}

QString LinkController::chosenDevice() const
{
    const QComboBox* box = window_.ports().ports();
    const QString text = box->currentText();
    const int index = box->currentIndex();
    // The data is used only while the text equals the current item's text. Typed text such as
    // "/dev/ttyUSB3" over an item is taken as it stands.
    if (index >= 0 && box->itemText(index) == text)
        return box->itemData(index).toString();
    return text;
}

void LinkController::openClose(bool forgetIdentity)
{
    const bool scan = window_.ports().scan()->isChecked();
    // The identity is forgotten even when the press is then ignored because a scan or a close is
    // under way.
    if (forgetIdentity)
        lastIdentity_.bytes[0] = 0;
    if (scanning_ || closing())
        return;
    if (portOpen_)
        close();
    else
        open(scan);
}

void LinkController::open(bool scan)
{
    std::shared_ptr<TCommPort> port;
    // Without a scan the port opens here, before any worker exists, so an opening error is shown
    // and nothing else changes. With a scan, port stays null and the worker looks for one.
    if (!scan) {
        port = std::make_shared<TCommPort>();
        try {
            port->set_port_name(QFile::encodeName(chosenDevice()).toStdString());
            port->open();
        } catch (const ECommError& error) {
            message_box(BoxKind::Error, Message::key(ids::kErrorTitle), serial_error_report(error));
            return;
        }
        // device_ holds the port's own name, which status() compares with the simulated device.
        device_ = QString::fromStdString(port->port_name());
        setPortBoxEnabled(false);
        portOpen_ = true;
        showPortOpen(true);
        setEnabled({"Odczytmenu", "Zapismenu"}, true);
    }
    startWorker(std::move(port), scan);
    // After starting a scan portOpen_ is still false; scan_found emits portOpened later.
    if (portOpen_)
        emit portOpened();
    setOpenCaption(ids::kClosePort);
}

void LinkController::startWorker(std::shared_ptr<TCommPort> port, bool scan)
{
    // retire left the bridge abandoned, and it must be resumed before the new worker can ask
    // anything; otherwise its questions would answer No.
    bridge_->resume();
    worker_ = std::make_unique<Komunikacja>(clock_, *bridge_, std::move(port));
    // The readers keep the idle round in step with the module; no page shows their values yet.
    install_status_readers(*worker_, std::make_shared<StatusSink>());
    if (scan) {
        scanning_ = true;
        // The scan comes from the setPortScan factory when one is set, otherwise from the system's
        // ports.
        worker_->set_scan(std::make_unique<PortScan>(makeScan_ ? makeScan_() : PortScan::system()));
    }
    // Set-ups run in the order they were added, after the readers and the scan are installed and
    // before start.
    for (const auto& setup : workerSetups_)
        setup(*worker_);
    worker_->start();
}

void LinkController::close()
{
    // portOpen_ drops first, so the next press opens again even when there is nothing to retire.
    portOpen_ = false;
    linkTimer_.stop();
    // With no worker or no port, nothing is handed over and closed() never runs.
    if (!worker_ || !worker_->port())
        return;
    retire({true, 0}, true);
}

// Hands the worker and the port to a closer; the window goes on while they end. The goodbye
// is only said while the worker runs.
void LinkController::retire(LinkCloser::Plan plan, bool showClosed)
{
    // Abandoning first releases a worker blocked on a question or hand-over, so it can reach its
    // stop while the closer waits for it.
    bridge_->abandon();
    // The worker lets a running transfer finish before it stops: say why closing takes a while.
    if (worker_ && worker_->operation_running())
        status(0, Message::key(ids::kClosingAfterTransfer));
    std::shared_ptr<TCommPort> port = worker_ ? worker_->port() : nullptr;
    // The goodbye is said only when asked for and when the worker has not ended by itself.
    plan.goodbye = plan.goodbye && worker_ && !worker_->finished();
    // The closer takes the worker and the port, leaving worker_ null, and is a child of this
    // object.
    closer_ = new LinkCloser(std::move(worker_), std::move(port), plan, clock_, this);
    // showClosed is captured, so only the close command puts the port-closed text in the status
    // bar.
    connect(closer_, &LinkCloser::finished, this, [this, showClosed] { closed(showClosed); });
    closer_->start();
}

void LinkController::closed(bool showClosed)
{
    // deleteLater, because this runs from the closer's own finished signal.
    closer_->deleteLater();
    closer_ = nullptr;
    indicator_->stop();
    setOpenCaption(ids::kOpenPort);
    showPortOpen(false);
    // Every link command is disabled, including ones the open did not enable, which returns the
    // window to its state without a link.
    setEnabled({"module_write", "module_read", "Odczytmenu", "Zapismenu", "air"}, false);
    window_.pages().firmware()->chipWrite()->setEnabled(false);
    setPortBoxEnabled(true);
    if (showClosed)
        status(0, Message::key(ids::kPortClosed));
}

void LinkController::shutdown()
{
    linkTimer_.stop();
    if (!closer_) {
        if (!worker_)
            return;
        // The goodbye is said only for an open port; a scan still searching gets none.
        const bool goodbye = portOpen_;
        portOpen_ = false;
        retire({goodbye, kExitPauseMs}, false);
    }
    // A close command still under way is waited for in the same way. The window's events run
    // meanwhile: the worker may still be handing something over.
    QEventLoop loop;
    // A non-null closer_ means its finished has not been delivered yet. It arrives as a queued
    // call, so connecting before exec cannot miss it.
    connect(closer_, &LinkCloser::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void LinkController::setLinkTimerRunning(bool running)
{
    // The timer starts only with a worker; any other call stops it.
    if (running && worker_)
        linkTimer_.start();
    else
        linkTimer_.stop();
}

void LinkController::linkTimerTick()
{
    // Each tick without an active session disables reads and writes and shows the no-connection
    // text again.
    if (sessionActive())
        return;
    setEnabled({"module_read", "module_write"}, false);
    status(0, Message::key(ids::kNoConnection));
}

void LinkController::setEnabled(std::initializer_list<const char*> commands, bool enabled)
{
    for (const char* name : commands)
        if (QAction* action = window_.commands().action(name))
            action->setEnabled(enabled);
}

void LinkController::setPortBoxEnabled(bool enabled)
{
    window_.ports().ports()->setEnabled(enabled);
}

void LinkController::showPortOpen(bool open)
{
    // A stop icon while the port is open, a computer icon while it is closed.
    const auto image = open ? QStyle::SP_BrowserStop : QStyle::SP_ComputerIcon;
    window_.commands().action("open_comm")->setIcon(QApplication::style()->standardIcon(image));
}

void LinkController::setOpenCaption(int ids)
{
    openCaption_ = ids;
    relabel();
}

void LinkController::relabel()
{
    // Until the first setOpenCaption, the catalogue's own caption stands and a language switch
    // leaves it alone.
    if (openCaption_ != 0)
        window_.commands().action("OtwarcieportuCOM1")->setText(uiText(window_.catalogue(), openCaption_));
}

// --- the worker's calls, on the window's thread ---

void LinkController::status(int panel, const Message& text)
{
    QString shown = uiText(window_.catalogue(), text);
    // Only panel 1 gets the suffix, and only when the link's device equals the marked one; an
    // empty mark never matches.
    if (panel == 1 && !simulatedDevice_.isEmpty() && device_ == simulatedDevice_)
        shown += uiText(window_.catalogue(), ids::kSimulated);
    window_.status().setText(panel, shown);
}

void LinkController::gauge_visible(bool visible)
{
    window_.status().setGaugeVisible(visible);
}

void LinkController::gauge(int percent)
{
    window_.status().setGauge(percent);
}

void LinkController::message_box(BoxKind kind, const Message& title, const Message& text)
{
    window_.prompter().message(&window_, promptIcon(kind), uiText(window_.catalogue(), title),
                               uiText(window_.catalogue(), text));
}

bool LinkController::question(BoxKind icon, const Message& title, const Message& text)
{
    return window_.prompter().question(&window_, promptIcon(icon), uiText(window_.catalogue(), title),
                                       uiText(window_.catalogue(), text));
}

void LinkController::waiting_for_module()
{
    setEnabled({"module_read", "module_write"}, false);
}

void LinkController::session_opened(const SessionInfo& info)
{
    // Kept after the session ends, until openClose forgets it.
    lastIdentity_ = info.identity;
    setEnabled({"module_read", "module_write", "Odczytmenu", "Zapismenu"}, true);
    // The worker waits for the model set-up before it goes on with the session.
    window_.models().moduleDetected(info);
    // The watchdog starts with each session.
    linkTimer_.start();
    indicator_->start();
    emit sessionOpened(info);
}

void LinkController::connection_log(const Message& text)
{
    emit connectionLogged(text);
}

void LinkController::session_ended()
{
    indicator_->stop();
    window_.models().sessionEnded();
}

void LinkController::scan_ports_listed(const std::vector<std::string>& devices)
{
    fillPortBox(devices);
    // The box shows the scanned devices but stays disabled while the scan runs.
    setPortBoxEnabled(false);
}

void LinkController::scan_found(const std::string& device)
{
    scanning_ = false;
    portOpen_ = true;
    emit portOpened();
    device_ = fromUtf8(device);
    QComboBox* box = window_.ports().ports();
    // The found device is selected by its path; a device not in the list appears as edit text.
    const int index = box->findData(device_);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(device_);
    showPortOpen(true);
    setEnabled({"Odczytmenu", "Zapismenu"}, true);
}

// The worker has ended by itself. The port box is given back so that another port can be
// chosen before the next try.
void LinkController::scan_failed()
{
    scanning_ = false;
    // The worker has already ended, so there is no goodbye and no pause, and closed() shows no
    // port-closed text.
    if (worker_)
        retire({false, 0}, false);
}

}  // namespace lumtar
