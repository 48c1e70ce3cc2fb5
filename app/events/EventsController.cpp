/*
 * Ties the events page to the link. Each new worker is given the event read and erase operations,
 * which report through a GuiEventSink bridge that posts every call back to this object's EventSink
 * overrides on the window's thread. The page's read and erase signals queue work on the link, and
 * its save signal exports the model's rows to a file. The watchdog timer is started and stopped by
 * the worker through read_watchdog, and it warns when a module stays silent.
 */
#include "app/events/EventsController.h"

#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/LinkController.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/events/EventListModel.h"
#include "app/events/EventsPage.h"
#include "app/events/GuiEventSink.h"
#include "base/MessageKeys.h"
#include "events/EventDecoding.h"
#include "events/EventExport.h"
#include "events/EventOperations.h"
#include "link/Komunikacja.h"
#include "link/Operations.h"

namespace lumtar {

namespace {

// The read button empties the rows a short-record module fills; a long-record read empties
// all of them itself.
constexpr int kReadButtonRows = 90;
// Suffix of the export file, used both in the dialog filter and as the dialog's default suffix.
constexpr const char* kExportSuffix = "doc";

}  // namespace

EventsController::EventsController(Tokno& window, EventsPage& page)
    : QObject(&window), window_(window), page_(page), bridge_(std::make_unique<GuiEventSink>(static_cast<EventSink&>(*this)))
{
    watchdog_.setObjectName("evtimer");
    // The timer is not single-shot: once started, it warns every kWatchdogMs (10 s) until
    // read_watchdog(false) stops it.
    watchdog_.setInterval(kWatchdogMs);
    connect(&watchdog_, &QTimer::timeout, this, &EventsController::moduleNotAnswering);
    connect(&page_, &EventsPage::readRequested, this, &EventsController::read);
    connect(&page_, &EventsPage::eraseRequested, this, &EventsController::erase);
    connect(&page_, &EventsPage::saveRequested, this, &EventsController::save);
    // The bridge outlives every worker: the link controller, made before this object, ends
    // its worker first.
    window_.link().addWorkerSetup([this](Komunikacja& worker) { install_event_operations(worker, *bridge_); });
}

EventsController::~EventsController() = default;

void EventsController::read()
{
    // Only the first 90 rows lose their texts, and their numbers stay.
    page_.model().emptyRows(kReadButtonRows, false);
    window_.link().enqueue(op::kReadEvents);
}

void EventsController::erase()
{
    // Without a worker, the erase request is dropped without a message.
    if (Komunikacja* worker = window_.link().worker())
        queue_event_erase(*worker, window_.link());
}

// The grid as a text file; a file that cannot be written is told.
void EventsController::save()
{
    const Catalogue& catalogue = window_.catalogue();
    // Built as the localized description, a bar and *.doc, then turned into a Qt filter by
    // qtFilter.
    const QString filter = uiText(catalogue, ids::kEventsFileFilter) + QStringLiteral("|*.") + kExportSuffix;
    const QString fileName = window_.files().dialogs().saveFile(
        &window_, {uiText(catalogue, ids::kEventsFileName), FileDialogs::qtFilter(filter), kExportSuffix,
                   uiText(catalogue, ids::kSaveEventsTitle)});
    // An empty name means the dialog was cancelled, so nothing is written.
    if (fileName.isEmpty())
        return;
    // export_events returns a fault only on failure; its description is shown in an error box.
    if (const auto fault = export_events(toPath(fileName), page_.model().rows(), catalogue))
        window_.prompter().message(&window_, Prompter::Icon::Error, uiText(catalogue, ids::kErrorTitle),
                                   uiText(catalogue, describe(*fault)));
}

void EventsController::moduleNotAnswering()
{
    window_.link().message_box(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kNotAnswering));
}

void EventsController::events_read(const EventLog& log)
{
    // Decoded here, in the language the window speaks now.
    page_.model().showEvents(decode_log(log, window_.catalogue()));
}

void EventsController::rows_emptied(int last_row, bool with_numbers)
{
    page_.model().emptyRows(last_row, with_numbers);
}

void EventsController::read_watchdog(bool running)
{
    // start restarts the interval, so a repeated true pushes the next warning a full 10 s away.
    if (running)
        watchdog_.start();
    else
        watchdog_.stop();
}

void EventsController::link_timer(bool running)
{
    window_.link().setLinkTimerRunning(running);
}

}  // namespace lumtar
