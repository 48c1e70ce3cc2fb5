#pragma once

namespace lumtar {

struct IdleStatus;
struct GsmStatus;
struct PowerSupplyStatus;
struct CameraStatus;
struct KeypadStatus;

// Where the live-status readers report. Every call comes from the worker's thread and must not
// make it wait for a user interface: a window posts the values to its own thread. A sink shows
// what it wants; the rest is left at these defaults, which show nothing.
class StatusSink {
public:
    virtual ~StatusSink() = default;

    // An answered idle poll, decoded (the raw bytes are kept in it).
    virtual void live_status(const IdleStatus& status) { (void)status; }
    virtual void gsm_status(const GsmStatus& status) { (void)status; }
    virtual void power_supply_status(const PowerSupplyStatus& status) { (void)status; }
    virtual void camera_status(const CameraStatus& status) { (void)status; }
    virtual void keypad_status(const KeypadStatus& status) { (void)status; }
};

}  // namespace lumtar
