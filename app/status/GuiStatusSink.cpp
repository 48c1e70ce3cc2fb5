/*
 * Forwards each status report from the calling worker thread to a target sink on this object's
 * thread by queueing a copy of the call there. A received picture is first written to its file on
 * the calling thread.
 */
#include "app/status/GuiStatusSink.h"

#include <QMetaObject>

#include "config/AtomicFile.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"

namespace lumtar {

GuiStatusSink::GuiStatusSink(StatusSink& target, std::filesystem::path pictureFile, QObject* parent)
    : QObject(parent), target_(target), pictureFile_(std::move(pictureFile))
{
}

void GuiStatusSink::post(std::function<void(StatusSink&)> call)
{
    // The queued functor runs from this object's event loop. Each caller captures its arguments by
    // value, so nothing the worker passed by reference is read after the call returns.
    QMetaObject::invokeMethod(this, [this, call = std::move(call)] { call(target_); }, Qt::QueuedConnection);
}

void GuiStatusSink::live_status(const IdleStatus& status)
{
    post([status](StatusSink& target) { target.live_status(status); });
}

void GuiStatusSink::gsm_status(const GsmStatus& status)
{
    post([status](StatusSink& target) { target.gsm_status(status); });
}

void GuiStatusSink::power_supply_status(const PowerSupplyStatus& status)
{
    post([status](StatusSink& target) { target.power_supply_status(status); });
}

void GuiStatusSink::camera_status(const CameraStatus& status)
{
    post([status](StatusSink& target) { target.camera_status(status); });
}

void GuiStatusSink::keypad_status(const KeypadStatus& status)
{
    post([status](StatusSink& target) { target.keypad_status(status); });
}

void GuiStatusSink::command_ended(int operation, bool answered)
{
    post([=](StatusSink& target) { target.command_ended(operation, answered); });
}

void GuiStatusSink::link_timer(bool running)
{
    post([=](StatusSink& target) { target.link_timer(running); });
}

bool GuiStatusSink::picture_received(const std::vector<std::uint8_t>& picture)
{
    // A true result from write_file_atomically counts as failure. The answer tells the worker only
    // whether the file was written, not whether the picture can be shown.
    const bool saved = !write_file_atomically(pictureFile_, picture);
    post([picture](StatusSink& target) { target.picture_received(picture); });
    return saved;
}

}  // namespace lumtar
