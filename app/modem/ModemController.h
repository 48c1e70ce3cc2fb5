#pragma once

#include <QObject>

#include <memory>

#include "modem/ModemOperations.h"
#include "modem/ModemSink.h"

class QLineEdit;

namespace lumtar {

class Message;
class ModemWindow;
class Tokno;

// The data call on the window: the `air` button with its checks, the target number `nrmodemu`
// and access code `hasloedit` beside it, the modem window with the connection log, and the
// data-call operations plugged into every new worker. The worker reaches this object through a
// worker-side sink that hands questions over and posts the rest to the window's thread.
class ModemController : public QObject, private ModemSink {
    Q_OBJECT
public:
    // The signal bar's level below which no call is tried.
    static constexpr int kLeastSignal = 2;

    explicit ModemController(Tokno& window);
    ~ModemController() override;

    ModemWindow& modemWindow() const { return *modemWindow_; }
    // The toolbar button's handler.
    void airClick();

private:
    class WorkerSide;

    void buildControls();
    int signalLevel() const;
    bool ask(int text) const;
    void tell(int text) const;
    void setAirImage(bool connected);
    void showModemRows();

    // ModemSink, on the window's thread (questions are answered by the worker side).
    std::optional<std::string> sim_pin() override { return std::nullopt; }
    bool dial_again() override { return false; }
    void link_timer(bool running) override;
    void dialling(bool on) override;
    void clear_log() override;
    void remote_module(const SessionInfo& info) override;
    void call_established() override;
    void call_ended() override;

    Tokno& window_;
    ModemWindow* modemWindow_;
    QLineEdit* number_ = nullptr;
    QLineEdit* code_ = nullptr;
    std::shared_ptr<ModemCall> call_ = std::make_shared<ModemCall>();
    std::unique_ptr<WorkerSide> workerSide_;
};

}  // namespace lumtar
