#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "events/EventDetails.h"
#include "events/EventLog.h"
#include "events/EventTypes.h"

namespace lumtar {

class Catalogue;

// One row of the events grid: columns 1-3 (column 0 is the row's number).
struct EventRow {
    std::string date_time;
    std::string event;
    std::string detail;

    bool operator==(const EventRow&) const = default;
};

// "2009.03.07  05:04": the year after "200" below 10, after "20" from 10 on; two digits at
// least for the others.
std::string date_time_text(const EventRecord& record);

// Decodes the records of one log. The catalogue's texts are taken when the decoder is made,
// in the catalogue's active language: make one for every log.
class EventDecoder {
public:
    EventDecoder(const Catalogue& catalogue, EventRecordForm form);

    EventRow decode(std::span<const std::uint8_t> record) const;

private:
    EventRecordForm form_;
    EventTypeTable types_;
    DetailTexts details_;
};

// The log's rows in the order received.
std::vector<EventRow> decode_log(const EventLog& log, const Catalogue& catalogue);

}  // namespace lumtar
