#pragma once

#include <cstdint>
#include <vector>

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

    // A direct command (operations 1, 10, 12, 13, 24) or a picture fetch (19) has ended;
    // answered is false when the module did not answer or reported a failure. The status
    // text has been shown already.
    virtual void command_ended(int operation, bool answered)
    {
        (void)operation;
        (void)answered;
    }
    // The link timer pauses while an SMS is sent: the module is busy for up to 45 s.
    virtual void link_timer(bool running) { (void)running; }
    // A complete picture, as the module sent it (a JPEG unless the module is at fault). True
    // once it is kept in its file: the status text then says it was saved. A sink that could
    // not keep it says why itself.
    virtual bool picture_received(const std::vector<std::uint8_t>& picture)
    {
        (void)picture;
        return true;
    }
};

}  // namespace lumtar
