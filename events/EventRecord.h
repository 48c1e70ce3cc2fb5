#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ModelTable.h"

namespace lumtar {

inline constexpr std::size_t kShortRecordSize = 5;
inline constexpr std::size_t kLongRecordSize = 10;

std::size_t record_size(EventRecordForm form);

// One record's fields as plain numbers.
struct EventRecord {
    int year = 0;  // minus 2000
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int code = 0;
    int detail = 0;
};

// The fields of a record; bytes missing from a short span read as 0.
EventRecord parse_record(std::span<const std::uint8_t> bytes, EventRecordForm form);

}  // namespace lumtar
