#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumtar {

class Catalogue;

// A user-visible text as it crosses from the worker to a window or a terminal: catalogue keys
// and literal pieces, looked up in the active language only when the text is shown.
class Message {
public:
    struct Part {
        int key = -1;         // IDS_ number, or -1 for a literal piece
        std::string literal;  // UTF-8
        bool operator==(const Part&) const = default;
    };

    Message() = default;
    static Message key(int ids) { return Message().then(ids); }
    static Message text(std::string utf8) { return Message().then_text(std::move(utf8)); }

    Message& then(int ids)
    {
        parts_.push_back({ids, {}});
        return *this;
    }
    Message& then_text(std::string utf8)
    {
        parts_.push_back({-1, std::move(utf8)});
        return *this;
    }

    bool empty() const { return parts_.empty(); }
    const std::vector<Part>& parts() const { return parts_; }
    // The first key of the message, or -1; handy for tests and for choosing an icon.
    int first_key() const;
    std::string render(const Catalogue& catalogue) const;

    bool operator==(const Message&) const = default;

private:
    std::vector<Part> parts_;
};

}  // namespace lumtar
