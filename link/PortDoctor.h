#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"
#include "link/CommPort.h"
#include "platform/PortDiagnosis.h"

namespace lumtar {

// Why a port cannot be opened or stays silent, and what to do about it: one line each, a
// catalogue key and the text that follows it (a device, a group, a command to run). Shown
// after the fixed serial error or "no module" text, never in its place.
using Diagnosis = std::vector<Message>;

// An open that failed with this system error number.
Diagnosis diagnose_open_failure(int error, const PortFacts& facts);
// A port on which no module announced itself.
Diagnosis diagnose_silence(const PortFacts& facts);
// A port scan that found no module on the given number of ports.
Diagnosis diagnose_scan_failure(std::size_t ports_tried);

// The error an open would meet as far as the facts tell, without trying it; 0 when none.
int foreseen_open_error(const PortFacts& facts);
// A port looked at without opening it: the foreseen failure, or who else has it open.
Diagnosis diagnose_port(const PortFacts& facts);

// Appends each line after the separator.
Message& append_diagnosis(Message& text, const Diagnosis& lines, std::string_view separator = "\n");

// The serial error's fixed text and the system's reason, then the diagnosis of the device,
// from what the system tells now.
Message serial_error_report(const ECommError& error);
// "No module found, try again", then the diagnosis of the silent device.
Message silent_port_report(const std::string& device);

}  // namespace lumtar
