#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

#include "base/SessionInfo.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusSink.h"

namespace lumtar {

class CameraStatusGroup;
class GuiStatusSink;
class KeypadStatusGroup;
class OnlinePage;
class PowerSupplyStatusGroup;
class Tokno;

// The live views of the window: it plugs the status readers and the direct commands into every
// new worker, shows what they report on the "Online" page and the accessory pages, and turns
// the pages' buttons and boxes into queued requests. Reports reach it on the window's thread.
class LiveStatusController : public QObject, public StatusSink {
    Q_OBJECT
public:
    // The picture the module sends is kept in this file of the working folder.
    static constexpr const char* kPictureFile = "pict.jpg";

    explicit LiveStatusController(Tokno& window);
    ~LiveStatusController() override;

    PowerSupplyStatusGroup* powerSupply() const { return powerSupply_; }
    CameraStatusGroup* camera() const { return camera_; }
    KeypadStatusGroup* keypads() const { return keypads_; }

    void live_status(const IdleStatus& status) override;
    void gsm_status(const GsmStatus& status) override;
    void power_supply_status(const PowerSupplyStatus& status) override;
    void camera_status(const CameraStatus& status) override;
    void keypad_status(const KeypadStatus& status) override;
    void link_timer(bool running) override;
    bool picture_received(const std::vector<std::uint8_t>& picture) override;

private:
    void sessionOpened(const SessionInfo& info);
    void switchOutputs(bool ring);
    void sendSms();
    void restartCodes();
    void savePicture();
    bool useWorker(const std::function<bool(class Komunikacja&)>& request);

    Tokno& window_;
    OnlinePage& online_;
    PowerSupplyStatusGroup* powerSupply_;
    CameraStatusGroup* camera_;
    KeypadStatusGroup* keypads_;
    std::unique_ptr<GuiStatusSink> bridge_;
    SessionInfo session_;
    QByteArray picture_;
};

}  // namespace lumtar
