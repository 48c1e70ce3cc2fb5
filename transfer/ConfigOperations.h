#pragma once

#include <memory>

#include "transfer/TransferState.h"

namespace lumtar {

class CodePage;
class ConfigurationHost;
class Komunikacja;

// Plugs the configuration transfers into a worker: operation 2 (read), 3 (write) and 20-23
// (keypad displays). The host and the code page must outlive the worker. The returned state
// lives as long as the worker's entries; a command that waits for a transfer reads its outcome
// there.
std::shared_ptr<TransferState> install_configuration_operations(Komunikacja& worker, ConfigurationHost& host,
                                                                const CodePage& page);

}  // namespace lumtar
