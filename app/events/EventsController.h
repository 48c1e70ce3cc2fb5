#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

#include "events/EventSink.h"

namespace lumtar {

class EventsPage;
class GuiEventSink;
class Komunikacja;
class Tokno;

// The event log on the window: every new worker gets the read and erase operations, whose
// results come through a GuiEventSink to this object on the window's thread; the events page's
// buttons queue them, and its save button writes the grid to a text file.
class EventsController : public QObject, private EventSink {
    Q_OBJECT
public:
    static constexpr int kWatchdogMs = 10000;

    EventsController(Tokno& window, EventsPage& page);
    ~EventsController() override;

private:
    void read();
    void erase();
    void save();
    void moduleNotAnswering();

    // EventSink, on the window's thread.
    void events_read(const EventLog& log) override;
    void rows_emptied(int last_row, bool with_numbers) override;
    void read_watchdog(bool running) override;
    void link_timer(bool running) override;

    Tokno& window_;
    EventsPage& page_;
    std::unique_ptr<GuiEventSink> bridge_;
    QTimer watchdog_;
};

}  // namespace lumtar
