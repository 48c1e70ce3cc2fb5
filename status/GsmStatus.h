#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumtar {

class Primitives;

// The GSM status message (after "P"): network login, signal, on model 5 also temperature and
// GPRS, then the operator's name as the module's phone reports it.
struct GsmStatus {
    static constexpr std::int8_t kNoSensor = -100;
    static constexpr std::size_t kLineCapacity = 20;
    static constexpr std::size_t kMaxOperatorLength = 19;

    std::uint8_t status_byte = 0;  // the first byte as received
    bool logged_in = false;
    std::uint8_t signal = 0;       // 0 whenever the phone is not logged in
    bool extended = false;         // model 5: temperature and GPRS were sent
    std::int8_t temperature = kNoSensor;
    bool gprs = false;
    // Raw bytes of the module's code page; nothing when the phone echoed the query instead.
    std::optional<std::string> operator_name;

    bool has_temperature() const { return extended && temperature != kNoSensor; }
};

// The operator's name from the received line: a carriage return ends it, it is cut to 19
// characters, and a line holding the echoed "AT+COPS?" query gives nothing.
std::optional<std::string> decode_operator(std::string_view line);

// Decodes the fixed bytes (2, or 4 on model 5) and the operator line.
GsmStatus decode_gsm_status(int model_code, const std::uint8_t* head, std::string_view line);

// Reads the rest of the message after "P".
GsmStatus read_gsm_status(Primitives& io, int model_code);

}  // namespace lumtar
