#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "events/EventRecord.h"

namespace lumtar {

// The records of one read, as they came from the module, in the order received.
struct EventLog {
    EventRecordForm form = EventRecordForm::Long;
    std::vector<std::uint8_t> bytes;  // whole records only

    std::size_t count() const { return bytes.size() / record_size(form); }
    std::span<const std::uint8_t> record(std::size_t index) const
    {
        const std::size_t size = record_size(form);
        return std::span<const std::uint8_t>(bytes).subspan(index * size, size);
    }
};

}  // namespace lumtar
