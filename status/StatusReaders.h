#pragma once

#include <memory>

namespace lumtar {

class Komunikacja;
class StatusSink;

// Plugs the live-status readers into a worker: the status message after every answered idle
// poll, the polls of the power-supply unit, camera and keypad displays, and operation 11, the
// GSM status. Set before start(); the worker's entries share the sink.
void install_status_readers(Komunikacja& worker, std::shared_ptr<StatusSink> sink);

}  // namespace lumtar
