#include "app/events/GuiEventSink.h"

#include <QMetaObject>

#include "events/EventLog.h"

namespace lumtar {

GuiEventSink::GuiEventSink(EventSink& target, QObject* parent) : QObject(parent), target_(target) {}

void GuiEventSink::post(std::function<void(EventSink&)> call)
{
    // Posted events of one thread keep their order, so these stay in step with the link's
    // status texts posted by its own bridge.
    QMetaObject::invokeMethod(this, [this, call = std::move(call)] { call(target_); }, Qt::QueuedConnection);
}

void GuiEventSink::events_read(const EventLog& log)
{
    post([log](EventSink& target) { target.events_read(log); });
}

void GuiEventSink::rows_emptied(int last_row, bool with_numbers)
{
    post([=](EventSink& target) { target.rows_emptied(last_row, with_numbers); });
}

void GuiEventSink::read_watchdog(bool running)
{
    post([=](EventSink& target) { target.read_watchdog(running); });
}

void GuiEventSink::link_timer(bool running)
{
    post([=](EventSink& target) { target.link_timer(running); });
}

}  // namespace lumtar
