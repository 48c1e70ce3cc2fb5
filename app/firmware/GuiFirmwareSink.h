#pragma once

#include <QObject>

#include <functional>

#include "firmware/FirmwareSink.h"

namespace lumtar {

// The worker's firmware sink on the window side: every call is posted, in order, to the
// window's thread and given there to the target. The worker never waits for the window here.
class GuiFirmwareSink : public QObject, public FirmwareSink {
    Q_OBJECT
public:
    // target lives on this object's thread and outlives it.
    explicit GuiFirmwareSink(FirmwareSink& target, QObject* parent = nullptr);

    void firmware_log(const Message& line) override;
    void update_running(bool running) override;
    void update_ended(UpdateOutcome outcome) override;

private:
    void post(std::function<void(FirmwareSink&)> call);

    FirmwareSink& target_;
};

}  // namespace lumtar
