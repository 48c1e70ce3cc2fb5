#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/LineFaults.h"

namespace lumtar::sim {

// What the simulated module is and how it misbehaves. Defaults: a Vexa4.0 with firmware 3.71,
// nothing attached, behaving well.
struct SimOptions {
    int model = 2;                  // model code 0..6
    std::string version = "3.71";   // major digit, ".", two minor digits
    // Sent instead of the model's own identity character (to play an unknown model).
    std::optional<std::uint8_t> model_character;
    bool ps_variant = false;
    bool expander = false;
    bool power_supply_unit = false;
    // The connected unit answers this many of its polls, then reports itself absent.
    std::optional<std::uint32_t> power_supply_absent_after;
    // Descriptor of a connected power-supply unit: versions 1.2 / 1.0, channel modes valid,
    // channel 1 MONO for 30 s, channel 2 BI.
    std::array<std::uint8_t, 11> power_supply_descriptor{'1', '2', '1', '0', 1, 2, 30, 0, 3, 0, 0};
    // Model 5 extension units: external module, keypad display 1, keypad display 2.
    std::array<bool, 3> extensions{};
    std::uint8_t extension_trailer = 0;
    std::string phone_firmware = "10.01.112";  // at most 20 characters are sent

    // Ends each "AT+PCPROG" announcement with CR LF instead of a bare CR, as some firmware does.
    bool announce_crlf = false;

    // Bytes cross the line at this baud rate, 10 bits each, both ways; unset: 1 ms per byte.
    std::optional<std::uint32_t> wire_baud;

    // Timing, in milliseconds. An announce period of 0 makes a module that never announces.
    std::uint32_t announce_period_ms = 2500;
    std::uint32_t restart_pause_ms = 3000;          // after "e", before announcing again
    std::uint32_t session_idle_timeout_ms = 20000;  // a session without a byte from the program ends

    // Faults.
    bool deaf = false;                            // never hears the reply to its announcement
    std::optional<std::uint32_t> silent_after;    // answers this many polls, then nothing for good
    bool garbage = false;                         // stray bytes before every acknowledgement
    std::optional<std::uint32_t> disconnect_after;  // answers this many polls, then the line drops
    LineFaults line;                              // of one operation's reply, and a receiver that fails
};

// True for a version text the identity can carry: digit, ".", digit, digit.
bool valid_version(const std::string& version);

// The identity character of a model code, or 0 outside 0..6.
std::uint8_t model_character(int model);

}  // namespace lumtar::sim
