#pragma once

#include <QObject>

#include <functional>

#include "events/EventSink.h"

namespace lumtar {

// The worker's event sink on the window side: every call made on the worker is posted, in
// order, to the window's thread and given there to the target, a sink that may touch widgets.
// The worker never waits for the window here. How a read or erase ended shows in the status
// texts alone, so those calls stay on the worker.
class GuiEventSink : public QObject, public EventSink {
    Q_OBJECT
public:
    // target lives on this object's thread and outlives it.
    explicit GuiEventSink(EventSink& target, QObject* parent = nullptr);

    void events_read(const EventLog& log) override;
    void rows_emptied(int last_row, bool with_numbers) override;
    void read_watchdog(bool running) override;
    void link_timer(bool running) override;

private:
    void post(std::function<void(EventSink&)> call);

    EventSink& target_;
};

}  // namespace lumtar
