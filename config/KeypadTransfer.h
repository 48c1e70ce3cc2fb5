#pragma once

#include "link/Operations.h"

namespace lumtar {

class ConfigurationHost;
class TransferState;

// Operations 20-23: the settings of keypad display 1 or 2, sent or fetched as one 616-byte
// buffer through the module.
class KeypadTransfer {
public:
    KeypadTransfer(ConfigurationHost& host, TransferState& state) : host_(host), state_(state) {}

    FollowUp write(OperationContext& context, int display);
    FollowUp read(OperationContext& context, int display);

private:
    void show(OperationContext& context, int status_text, int log_text);

    ConfigurationHost& host_;
    TransferState& state_;
};

}  // namespace lumtar
