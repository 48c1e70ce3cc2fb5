#include "events/EventRecord.h"

namespace lumtar {

namespace {

// Short record: minute and code in the low six bits of bytes 0 and 1, year and month as the
// nibbles of byte 2, day in the low five bits of byte 3, hour and detail sharing byte 4.
EventRecord parse_short(auto byte)
{
    return {.year = byte(2) & 0x0F,
            .month = byte(2) >> 4,
            .day = byte(3) & 0x1F,
            .hour = byte(4) & 0x1F,
            .minute = byte(0) & 0x3F,
            .code = byte(1) & 0x3F,
            .detail = byte(4) >> 5};
}

EventRecord parse_long(auto byte)
{
    return {.year = byte(0),
            .month = byte(1),
            .day = byte(3),
            .hour = byte(4),
            .minute = byte(2),
            .code = byte(5),
            .detail = byte(6)};
}

}  // namespace

std::size_t record_size(EventRecordForm form)
{
    return form == EventRecordForm::Short ? kShortRecordSize : kLongRecordSize;
}

EventRecord parse_record(std::span<const std::uint8_t> bytes, EventRecordForm form)
{
    const auto byte = [bytes](std::size_t index) -> int { return index < bytes.size() ? bytes[index] : 0; };
    return form == EventRecordForm::Short ? parse_short(byte) : parse_long(byte);
}

}  // namespace lumtar
