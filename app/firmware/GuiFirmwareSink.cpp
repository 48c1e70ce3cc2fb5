/*
 * Forwards each FirmwareSink call made on the worker to the target by queuing it on this object's
 * thread, in call order, with the arguments captured by value.
 */
#include "app/firmware/GuiFirmwareSink.h"

#include <QMetaObject>

#include "base/Message.h"

namespace lumtar {

GuiFirmwareSink::GuiFirmwareSink(FirmwareSink& target, QObject* parent) : QObject(parent), target_(target) {}

void GuiFirmwareSink::post(std::function<void(FirmwareSink&)> call)
{
    // The call is queued, so the worker never waits for it; target_ must still exist when the call
    // runs.
    QMetaObject::invokeMethod(this, [this, call = std::move(call)] { call(target_); }, Qt::QueuedConnection);
}

void GuiFirmwareSink::firmware_log(const Message& line)
{
    post([line](FirmwareSink& target) { target.firmware_log(line); });
}

void GuiFirmwareSink::update_running(bool running)
{
    post([running](FirmwareSink& target) { target.update_running(running); });
}

void GuiFirmwareSink::update_ended(UpdateOutcome outcome)
{
    post([outcome](FirmwareSink& target) { target.update_ended(outcome); });
}

}  // namespace lumtar
