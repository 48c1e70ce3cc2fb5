/*
 * Records each observer call a session makes, for tests to inspect afterwards. Texts are split by
 * panel and boxes are kept whole. Every call of interest also adds a short tag to events, so a
 * test can check their order across kinds. Nothing is locked, so it suits a single thread.
 */
#pragma once

#include <string>
#include <vector>

#include "link/LinkObserver.h"

namespace lumtar::test {

// Keeps what a session tells the user, in order, for tests on one thread.
class CapturingObserver final : public LinkObserver {
public:
    struct Box {
        BoxKind kind;
        Message title;
        Message text;
    };

    // The tag holds only the text's first key, e.g. "status1:<key>".
    void status(int panel, const Message& text) override
    {
        (panel == 0 ? panel0 : panel1).push_back(text);
        events.push_back("status" + std::to_string(panel) + ":" + std::to_string(text.first_key()));
    }
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        boxes.push_back({kind, title, text});
        events.push_back("box:" + std::to_string(text.first_key()));
    }
    // Every question is answered no, so a session always takes the negative branch.
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override { events.push_back("waiting"); }
    void session_opened(const SessionInfo& info) override
    {
        opened.push_back(info);
        events.push_back("opened");
    }
    void session_ended() override { events.push_back("ended"); }

    std::vector<Message> panel0;
    std::vector<Message> panel1;
    std::vector<Box> boxes;
    std::vector<SessionInfo> opened;
    std::vector<std::string> events;
};

}  // namespace lumtar::test
