/*
 * Draws a transfer's progress on a terminal. bar_drawn_ records whether the cursor is sitting at
 * the end of an unfinished bar line, and every other kind of output first calls break_bar to end
 * that line.
 */
#include "cli/ProgressObserver.h"

#include <algorithm>
#include <iostream>

#include "base/Catalogue.h"

namespace lumtar::cli {

namespace {

// The bar is 40 characters wide between its brackets.
constexpr int kBarWidth = 40;

}  // namespace

void ProgressObserver::break_bar()
{
    if (bar_drawn_)
        std::cerr << '\n';
    bar_drawn_ = false;
}

void ProgressObserver::status(int panel, const Message& text)
{
    const std::string line = text.render(catalogue_);
    // Only panel 0 is shown, and a repeat of the last text is dropped.
    if (panel != 0 || line == last_status_)
        return;
    last_status_ = line;
    break_bar();
    out_ << line << std::endl;
}

void ProgressObserver::gauge_visible(bool visible)
{
    if (!visible)
        break_bar();
}

void ProgressObserver::gauge(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // For example, 55 percent gives 55 × 40 / 100 = 22 '#' and 18 '.'. The clamp above draws 120
    // as a full bar.
    const int filled = percent * kBarWidth / 100;
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << percent << " %" << std::flush;
    bar_drawn_ = true;
}

void ProgressObserver::message_box(BoxKind kind, const Message& title, const Message& text)
{
    break_bar();
    std::ostream& out = kind == BoxKind::Information ? out_ : std::cerr;
    out << title.render(catalogue_) << ": " << text.render(catalogue_) << std::endl;
}

bool ProgressObserver::question(BoxKind, const Message& title, const Message& text)
{
    break_bar();
    // Each Yes uses up one of the allowed answers. Once none are left, every further question gets
    // No.
    const bool yes = yes_answers_ > 0;
    if (yes)
        --yes_answers_;
    std::cerr << title.render(catalogue_) << ": " << text.render(catalogue_) << (yes ? " -> yes" : " -> no")
              << std::endl;
    return yes;
}

void ProgressObserver::connection_log(const Message& text)
{
    break_bar();
    out_ << text.render(catalogue_) << std::endl;
}

}  // namespace lumtar::cli
