/*
 * Reads and decodes the GSM status message that follows "P". The message has a fixed head of 2
 * bytes, or 4 when the model table marks extended status, followed by a text line holding the
 * operator's name. read_gsm_status fills the head byte by byte, waits briefly for the line to
 * begin, and reads it into a zero-filled buffer. It then passes both parts to decode_gsm_status,
 * which does not touch the port and can be fed bytes directly.
 */
#include "status/GsmStatus.h"

#include <array>

#include "base/ModelTable.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

// The line reader takes only what has arrived; the operator's name follows the fixed bytes
// without a pause, so give its first byte the port's own gap time to come in.
constexpr std::uint32_t kLineStartMs = 250;
constexpr std::uint32_t kLineStartStepMs = 2;

std::size_t head_length(int model_code)
{
    // decode_gsm_status checks the same model flag, so the head length and the fields decoded from
    // it stay in step.
    return model_info(model_code).gsm_status_extended ? 4 : 2;
}

}  // namespace

std::optional<std::string> decode_operator(std::string_view line)
{
    // The name ends at the first carriage return or NUL. Because the buffer is zero-filled, a
    // short line ends at its first unused byte.
    line = line.substr(0, line.find_first_of(std::string_view("\r\0", 2)));
    if (line.size() > GsmStatus::kMaxOperatorLength)
        line = line.substr(0, GsmStatus::kMaxOperatorLength);
    if (line.find("AT+COPS?") != std::string_view::npos)
        return std::nullopt;
    return std::string(line);
}

GsmStatus decode_gsm_status(int model_code, const std::uint8_t* head, std::string_view line)
{
    GsmStatus status;
    status.status_byte = head[0];
    status.logged_in = head[0] != 0;
    status.signal = status.logged_in ? head[1] : 0;
    if (model_info(model_code).gsm_status_extended) {
        status.extended = true;
        status.temperature = static_cast<std::int8_t>(head[2]);
        status.gprs = head[3] != 0;
    }
    status.operator_name = decode_operator(line);
    return status;
}

GsmStatus read_gsm_status(Primitives& io, int model_code)
{
    TCommPort& port = io.port();
    std::array<std::uint8_t, 4> head{};
    // A missing byte reads as 0, so a silent module decodes as not logged in with signal 0.
    for (std::size_t i = 0; i < head_length(model_code); ++i)
        head[i] = port.read_byte().value_or(0);
    // Polls in 2 ms steps, at most 125 times, and stops as soon as a byte is waiting.
    for (std::uint32_t waited = 0; waited < kLineStartMs && port.bytes_waiting() == 0; waited += kLineStartStepMs)
        io.pumped_wait(kLineStartStepMs);
    std::array<char, GsmStatus::kLineCapacity> line{};
    port.read_line(line.data(), line.size());
    return decode_gsm_status(model_code, head.data(), std::string_view(line.data(), line.size()));
}

}  // namespace lumtar
