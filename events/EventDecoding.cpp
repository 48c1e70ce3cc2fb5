/*
 * Turns raw event records into rows of the events grid. EventDecoder copies the event-type table
 * and the detail texts out of the catalogue when it is built, then decodes records without the
 * catalogue; decode_log runs one decoder over a log's records in order.
 */
#include "events/EventDecoding.h"

#include "base/Catalogue.h"

namespace lumtar {

namespace {

std::string two_digits(int value)
{
    // One-digit values get a leading zero: 7 gives "07", while 12 stays "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string date_time_text(const EventRecord& record)
{
    const std::string year = (record.year < 10 ? "200" : "20") + std::to_string(record.year);
    return year + "." + two_digits(record.month) + "." + two_digits(record.day) + "  " + two_digits(record.hour) +
           ":" + two_digits(record.minute);
}

EventDecoder::EventDecoder(const Catalogue& catalogue, EventRecordForm form)
    : form_(form), types_(build_event_types(catalogue))
{
    // Only the keys the detail rules use are copied, so a later change of the catalogue's language
    // does not reach this decoder.
    for (const int key : detail_keys())
        details_.emplace(key, catalogue.text(key));
}

EventRow EventDecoder::decode(std::span<const std::uint8_t> bytes) const
{
    const EventRecord record = parse_record(bytes, form_);
    EventRow row{date_time_text(record), event_text(types_, record.code), {}};
    // Codes without a table entry leave the additional information as it was: empty.
    if (record.code < kEventTypeCount)
        row.detail = detail_text(record.code, record.detail, form_, details_);
    return row;
}

std::vector<EventRow> decode_log(const EventLog& log, const Catalogue& catalogue)
{
    const EventDecoder decoder(catalogue, log.form);
    std::vector<EventRow> rows;
    rows.reserve(log.count());
    for (std::size_t i = 0; i < log.count(); ++i)
        rows.push_back(decoder.decode(log.record(i)));
    return rows;
}

}  // namespace lumtar
