#pragma once

#include <string_view>
#include <vector>

namespace lumtar {

// Walks the '#'-terminated fields of a line-feed separated text, one line at a time, as the
// plain-text lists of the program store them ("number#name#", "name#a#b#...#"). Text after a
// line's last '#' (a carriage return, for instance) is not a field. The fields are views into
// the text, which must outlive the reader.
class HashLineReader {
public:
    explicit HashLineReader(std::string_view text) : rest_(text) {}

    // Reads the next line's fields into *fields; false once the text is used up. An empty line
    // is a line without fields; an empty tail after the last line feed is no line.
    bool next(std::vector<std::string_view>* fields);

private:
    std::string_view rest_;
};

}  // namespace lumtar
