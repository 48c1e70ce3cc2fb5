#pragma once

namespace lumtar {

struct EventLog;

// How a read of the event log ended.
enum class EventReadOutcome {
    Read,            // the records were handed over
    NotAnswering,    // no "E" or no "V"
    CountMissing,    // the two count bytes did not come
    CountRefused,    // a count above 1000
    RecordsMissing,  // the third incomplete record ended the read
};

// How an erase of the event log ended.
enum class EventEraseOutcome {
    Erased,          // the end mark came (after progress that may have broken off)
    NotAccepted,     // neither "K" nor "O"
    EndMarkMissing,
};

// Where the event log operations report, besides the status texts, gauge and boxes of the
// LinkObserver. Every call comes from the worker's thread; a window posts them to its own.
// The grid is the sink's: the operations only say which rows to empty and what records came.
class EventSink {
public:
    virtual ~EventSink() = default;

    // The records of a successful read, to be decoded into grid rows 1..count (decode_log in
    // the catalogue's current language). Comes before the final status text.
    virtual void events_read(const EventLog& log) = 0;
    // Columns 1-3 of grid rows 1..last_row are emptied; with numbers, column 0 as well.
    virtual void rows_emptied(int last_row, bool with_numbers)
    {
        (void)last_row;
        (void)with_numbers;
    }
    // The read watchdog: while it runs, the window says every 10 s that the module is not
    // answering (error box IDS_4 / IDS_5).
    virtual void read_watchdog(bool running) { (void)running; }
    // The link timer pauses while long records are read; it runs again however the read ends.
    virtual void link_timer(bool running) { (void)running; }
    virtual void read_ended(EventReadOutcome outcome) { (void)outcome; }
    virtual void erase_ended(EventEraseOutcome outcome) { (void)outcome; }
};

}  // namespace lumtar
