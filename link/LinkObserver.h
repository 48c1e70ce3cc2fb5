#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Message.h"
#include "base/SessionInfo.h"

namespace lumtar {

enum class BoxKind { Error, Information, Warning, Question };

// What the worker and every operation have to say to the user: status texts, gauge, boxes,
// questions, the connection log and the session's events. Each operation family reports its
// results through a sink of its own (ConfigurationHost, StatusSink, ...). The window posts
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
    // The port scan starts on these devices (the port box shows them), or found no module.
    virtual void scan_ports_listed(const std::vector<std::string>& devices) { (void)devices; }
    virtual void scan_failed() {}
};

}  // namespace lumtar
