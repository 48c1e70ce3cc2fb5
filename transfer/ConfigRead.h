#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/Operations.h"

namespace lumtar {

class CodePage;
class ConfigImage;
class ConfigurationHost;
class TransferState;

// Operation 2: the configuration read. The exchange runs on the worker on a copy of the image;
// only a complete, non-empty configuration is handed to the host (spread), so a failed read
// leaves every block as it was.
class ConfigRead {
public:
    static constexpr std::uint32_t kStreamIdleRounds = 9000;  // 1 ms each, over the whole read
    // What the read sends when the password field is empty and the image has no modem password.
    static constexpr const char* kDefaultPassword = "482C";

    ConfigRead(ConfigurationHost& host, const CodePage& page, TransferState& state)
        : host_(host), page_(page), state_(state)
    {
    }

    FollowUp operator()(OperationContext& context);

private:
    void read(OperationContext& context);
    bool password_accepted(OperationContext& context, const ConfigImage& image);
    // The image's bytes, or nothing when fewer than `length` arrived.
    std::optional<std::vector<std::uint8_t>> receive_stream(OperationContext& context, std::size_t length);
    std::optional<std::vector<std::uint8_t>> receive_bursts(OperationContext& context, const ConfigImage& image);
    void report_incomplete(OperationContext& context);

    ConfigurationHost& host_;
    const CodePage& page_;
    TransferState& state_;
};

// The 4 password bytes the read sends: the field's text, or when it is empty the image's modem
// password, or when that is empty too the module's built-in default; short texts are filled
// with zero bytes.
std::string read_password(const std::string& field, const ConfigImage& image);

}  // namespace lumtar
