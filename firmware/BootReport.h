#pragma once

#include <string>
#include <utility>

#include "base/Message.h"
#include "firmware/FirmwareSink.h"
#include "link/LinkObserver.h"

namespace lumtar {

// Where both bootloader dialects report: log lines to the firmware sink, progress to the gauge.
struct BootReport {
    FirmwareSink& sink;
    LinkObserver& observer;

    void log(const Message& line) const { sink.firmware_log(line); }
    // The packet layer's lines are fixed texts, the same in every language.
    void log_fixed(std::string line) const { sink.firmware_log(Message::text(std::move(line))); }
    void progress(int percent) const { observer.gauge(percent); }
};

}  // namespace lumtar
