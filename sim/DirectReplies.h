#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/ModuleReplies.h"

namespace CLI {
class App;
}

namespace lumtar::sim {

class SimModule;

// How the module answers the direct commands.
struct DirectSetup {
    bool no_acknowledgement = false;        // "g", "i", "$", ";" and "X" go unanswered
    int pin_result = 1;                     // the result byte; non-zero: the PIN was accepted
    char sms_result = 'O';                  // 'O' sent, 'E' failed, 0 nothing at all
    std::uint32_t sms_delay_ms = 3000;      // from the line feed to the result
    std::optional<std::uint32_t> picture_size;  // bytes announced and sent; default the whole JPEG
    bool picture_stalls = false;            // half the picture comes, then nothing
    std::string log_file;                   // lumtar-sim: a line per command carried out
};

void add_direct_options(CLI::App& app, DirectSetup& setup);

// A small baseline JPEG (grey, width 8 x picture number, height 8) made here from its markers.
Bytes camera_picture(int picture);

// The module's side of the direct commands:
//   "g" -> "G", then 6 clock bytes;   "i" -> "I", result byte;   ";" -> ";"
//   "$" -> "$", text up to a line feed, then "O" or "E" after a while (or nothing);
//   "s" ["k"] and an output byte, no answer;
//   "X" and the picture number 0..3 -> "X", size (least significant byte first), picture.
// What the program set is kept for the tests to look at.
class DirectCommands {
public:
    explicit DirectCommands(DirectSetup setup) : setup_(std::move(setup)) {}

    // Told a line for every command carried out ("outputs 0x82", "clock 10 3 5 14 7 9", ...).
    std::function<void(const std::string&)> on_done;

    // The responder must outlive the module's use of its commands.
    void attach(SimModule& module);

    const std::vector<std::uint8_t>& clock() const { return clock_; }
    const std::vector<std::uint8_t>& outputs() const { return outputs_; }
    const std::string& sms() const { return sms_; }
    int codes_restarted() const { return restarts_; }

private:
    void done(const std::string& line) const;
    void read_sms(SimModule& module);
    void send_picture(SimModule& module, std::uint8_t number, std::uint64_t now);

    DirectSetup setup_;
    std::vector<std::uint8_t> clock_;
    std::vector<std::uint8_t> outputs_;
    std::string sms_;
    int restarts_ = 0;
};

}  // namespace lumtar::sim
