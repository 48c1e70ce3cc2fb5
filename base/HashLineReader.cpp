/*
 * Splits a text line by line into '#'-terminated fields, keeping the unread tail in rest_ so that
 * each next() call consumes exactly one line.
 */
#include "base/HashLineReader.h"

namespace lumtar {

bool HashLineReader::next(std::vector<std::string_view>* fields)
{
    fields->clear();
    if (rest_.empty())
        return false;
    const auto end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    // Each '#' closes one field and text after the last '#' is dropped, so "12#ab#\r" gives "12"
    // and "ab".
    for (auto hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#')) {
        fields->push_back(line.substr(0, hash));
        line.remove_prefix(hash + 1);
    }
    return true;
}

}  // namespace lumtar
