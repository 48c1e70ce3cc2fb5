#pragma once

#include <iostream>
#include <string>

#include "link/LinkObserver.h"

namespace lumtar {
class Catalogue;
}

namespace lumtar::cli {

// What a transfer shows on a terminal: status texts and information as lines on standard
// output (or the stream given, when standard output carries a command's data), errors on
// standard error, the progress gauge as a bar redrawn in place on standard error. The retry
// question is answered Yes as many times as allowed, then No.
class ProgressObserver final : public LinkObserver {
public:
    ProgressObserver(const Catalogue& catalogue, int yes_answers, std::ostream& out = std::cout)
        : catalogue_(catalogue), yes_answers_(yes_answers), out_(out)
    {
    }

    void status(int panel, const Message& text) override;
    void gauge_visible(bool visible) override;
    void gauge(int percent) override;
    void message_box(BoxKind kind, const Message& title, const Message& text) override;
    bool question(BoxKind icon, const Message& title, const Message& text) override;
    void connection_log(const Message& text) override;
    void waiting_for_module() override {}
    void session_opened(const SessionInfo&) override {}
    void session_ended() override {}

private:
    // Ends the bar's line before other output.
    void break_bar();

    const Catalogue& catalogue_;
    int yes_answers_;
    std::ostream& out_;
    std::string last_status_;
    bool bar_drawn_ = false;
};

}  // namespace lumtar::cli
