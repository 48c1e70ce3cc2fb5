#pragma once

#include <vector>

#include "link/Operations.h"

namespace lumtar {

class ConfigImage;
class ConfigurationHost;
class TransferState;

// The keypad display writes that go with a configuration write, display 1 first: one for each
// display the configuration has.
std::vector<int> keypad_write_codes(const ConfigImage& image);
// The reads of "Read settings" on the keypad display page, the same way.
std::vector<int> keypad_read_codes(const ConfigImage& image);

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
