#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

// smscenter.txt: byte 0 is the language number ("1".."7"), byte 1 is skipped, and from byte 2
// on each line is one SMS-centre entry of '#'-terminated fields: the centre's number, then one
// or more names. Every name becomes an item of the SMS-centre pick list.
class SmsCentreFile {
public:
    // Line numbers were kept in a signed byte, so only lines 1..127 ever counted; the rest of a
    // longer file is ignored.
    static constexpr int kMaxLines = 127;

    struct Entry {
        std::string number;
        std::string name;  // the line's last name field
    };
    struct Item {
        std::string text;
        int line = 0;  // 1-based line the name came from
    };

    static SmsCentreFile parse(std::string_view bytes);

    // The stored language, or nothing when byte 0 is not "1".."7" (the default then stays).
    std::optional<int> language() const { return language_; }
    // Entries by line: entry(1) is the first line. Lines without fields give empty entries.
    const Entry& entry(int line) const { return entries_.at(static_cast<std::size_t>(line - 1)); }
    int entry_count() const { return static_cast<int>(entries_.size()); }
    const std::vector<Item>& items() const { return items_; }
    // The number picked by choosing list item `index`: that of the line the item came from, so
    // that a line with two names offers its own number under both.
    std::optional<std::string> number_for_item(std::size_t index) const;

private:
    std::optional<int> language_;
    std::vector<Entry> entries_;
    std::vector<Item> items_;
};

}  // namespace lumtar
