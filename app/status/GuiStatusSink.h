#pragma once

#include <QObject>

#include <filesystem>
#include <functional>

#include "status/StatusSink.h"

namespace lumtar {

// The worker's status sink on the window side: every call is posted, in order, to the
// window's thread and given there to the target, which may touch widgets. The worker never
// waits for the window. A picture is kept in its file here, on the worker, before it is shown.
class GuiStatusSink : public QObject, public StatusSink {
    Q_OBJECT
public:
    // target lives on this object's thread and outlives it.
    GuiStatusSink(StatusSink& target, std::filesystem::path pictureFile, QObject* parent = nullptr);

    void live_status(const IdleStatus& status) override;
    void gsm_status(const GsmStatus& status) override;
    void power_supply_status(const PowerSupplyStatus& status) override;
    void camera_status(const CameraStatus& status) override;
    void keypad_status(const KeypadStatus& status) override;
    void command_ended(int operation, bool answered) override;
    void link_timer(bool running) override;
    bool picture_received(const std::vector<std::uint8_t>& picture) override;

private:
    void post(std::function<void(StatusSink&)> call);

    StatusSink& target_;
    std::filesystem::path pictureFile_;
};

}  // namespace lumtar
