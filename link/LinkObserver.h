#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/Message.h"
#include "link/SessionInfo.h"

namespace lumtar {

struct IdleStatus;
struct GsmStatus;
struct PowerSupplyStatus;
struct CameraStatus;
struct KeypadStatus;

enum class BoxKind { Error, Information, Warning };

// Everything the worker has to say to the user goes through this interface. The window posts
// each call to its own thread; the command line prints. Only question() and the hand-overs
// block the worker until the user interface has answered.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;

    // Status bar: panel 0 progress and outcome texts, panel 1 model and version.
    virtual void status(int panel, const Message& text) = 0;
    // Progress gauge 0..100; hidden when not shown.
    virtual void gauge_visible(bool visible) = 0;
    virtual void gauge(int percent) = 0;
    virtual void message_box(BoxKind kind, const Message& title, const Message& text) = 0;
    // A Yes/No question; true for Yes. Blocks the worker until answered.
    virtual bool question(BoxKind icon, const Message& title, const Message& text) = 0;

    // A line of the connection log: during a data call outcomes go there instead of boxes.
    virtual void connection_log(const Message& text) { (void)text; }

    // Link state for the commands: waiting for a module (read/write disabled), session open.
    virtual void waiting_for_module() = 0;
    virtual void session_opened(const SessionInfo& info) = 0;
    virtual void session_ended() = 0;
    // The port scan found a module on this device and holds it open.
    virtual void scan_found(const std::string& device) { (void)device; }
    // An answered idle poll; raw status bytes for the live view.
    virtual void idle_status(const std::uint8_t* bytes, std::size_t count) { (void)bytes; (void)count; }
    // The same poll decoded, and the status messages of the GSM phone and the attached units.
    virtual void live_status(const IdleStatus& status) { (void)status; }
    virtual void gsm_status(const GsmStatus& status) { (void)status; }
    virtual void power_supply_status(const PowerSupplyStatus& status) { (void)status; }
    virtual void camera_status(const CameraStatus& status) { (void)status; }
    virtual void keypad_status(const KeypadStatus& status) { (void)status; }
    // The port scan starts on these devices (the port box shows them), or found no module.
    virtual void scan_ports_listed(const std::vector<std::string>& devices) { (void)devices; }
    virtual void scan_failed() {}
};

}  // namespace lumtar
