#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LinkCloser.h"
#include "link/LinkObserver.h"
#include "link/PortScan.h"
#include "platform/Clock.h"

namespace lumtar {

class ActivityIndicator;
class GuiLinkObserver;
class Komunikacja;
class TCommPort;
class Tokno;

// The module link of the main window: the port box's contents, the open/close command (with
// or without the port scan), the read and write commands, the worker's life, the link
// watchdog and the activity indicator. It is the window-side observer of the worker: the
// worker's calls reach it on the window's thread through a GuiLinkObserver.
class LinkController : public QObject, public LinkObserver {
    Q_OBJECT
public:
    static constexpr int kLinkTimerMs = 1000;

    // Binds the link commands of the window and fills its port box.
    explicit LinkController(Tokno& window);
    ~LinkController() override;

    // The open/close command; the toolbar button also forgets the last module's identity.
    void openClose(bool forgetIdentity);
    // The window's closing sequence: returns once the link is down. The window's events run
    // meanwhile, so a question the worker is waiting on cannot hold it up.
    void shutdown();
    // Queues an operation for the worker; false without a worker or with a full queue.
    bool enqueue(int code);
    // The read command: queued once unsaved changes may be given up.
    void readConfiguration();

    // Replaces the port box's items by the system's serial ports.
    void refreshPorts();
    // The device the open command uses: a listed item by its device path, typed text as it stands.
    QString chosenDevice() const;

    bool portOpen() const { return portOpen_; }
    bool scanning() const { return scanning_; }
    bool closing() const { return closer_ != nullptr; }
    bool hasWorker() const { return worker_ != nullptr; }
    // The running worker, null without one.
    Komunikacja* worker() const { return worker_.get(); }
    // The link watchdog pauses while an operation keeps the module busy; it only runs with a worker.
    void setLinkTimerRunning(bool running);
    bool sessionActive() const;
    // The identity of the module of the last session (first byte 0 once forgotten).
    const ModuleIdentity& lastIdentity() const { return lastIdentity_; }
    ActivityIndicator& indicator() const { return *indicator_; }
    // The worker's way to the window: other parts hand their work over through it, so that a
    // closing link releases the worker from theirs too.
    GuiLinkObserver& bridge() const { return *bridge_; }

    // Runs on every new worker before it starts, after the set-ups added before it: the
    // operations of the subsystems plug in here.
    void addWorkerSetup(std::function<void(Komunikacja&)> setup);
    // Where the scan looks (the system's serial ports unless set otherwise).
    void setPortScan(std::function<PortScan()> makeScan);
    // Status panel 1 says the module on this device is simulated.
    void markSimulated(const QString& device);

    // LinkObserver, on the window's thread.
    void status(int panel, const Message& text) override;
    void gauge_visible(bool visible) override;
    void gauge(int percent) override;
    void message_box(BoxKind kind, const Message& title, const Message& text) override;
    bool question(BoxKind icon, const Message& title, const Message& text) override;
    void waiting_for_module() override;
    void session_opened(const SessionInfo& info) override;
    void session_ended() override;
    void connection_log(const Message& text) override;
    void scan_found(const std::string& device) override;
    void scan_ports_listed(const std::vector<std::string>& devices) override;
    void scan_failed() override;

signals:
    // A port has been opened (or found by the scan) for a new link.
    void portOpened();
    // A module's session has opened; the live views take its descriptors from here.
    void sessionOpened(const SessionInfo& info);
    // A line of the connection log of a data call.
    void connectionLogged(const lumtar::Message& text);

private:
    void bindCommands();
    void open(bool scan);
    void close();
    void startWorker(std::shared_ptr<TCommPort> port, bool scan);
    void retire(LinkCloser::Plan plan, bool showClosed);
    void closed(bool showClosed);
    void linkTimerTick();
    void setEnabled(std::initializer_list<const char*> commands, bool enabled);
    void setPortBoxEnabled(bool enabled);
    void showPortOpen(bool open);
    void setOpenCaption(int ids);
    void relabel();
    void fillPortBox(const std::vector<std::string>& devices);

    Tokno& window_;
    SystemClock clock_;
    std::unique_ptr<GuiLinkObserver> bridge_;
    std::unique_ptr<Komunikacja> worker_;
    LinkCloser* closer_ = nullptr;
    ActivityIndicator* indicator_;
    QTimer linkTimer_;
    bool portOpen_ = false;
    bool scanning_ = false;
    int openCaption_ = 0;  // the open command's caption key once the link has set one
    ModuleIdentity lastIdentity_;
    QString device_;
    QString simulatedDevice_;
    std::vector<std::function<void(Komunikacja&)>> workerSetups_;
    std::function<PortScan()> makeScan_;
};

}  // namespace lumtar
