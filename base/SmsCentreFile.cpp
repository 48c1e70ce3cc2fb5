/*
 * Parses smscenter.txt: the language digit from byte 0, then, from byte 2 on, one entry per line
 * with its number and last name. Each name also becomes a pick-list item that remembers its
 * 1-based line, which is how number_for_item maps a chosen item back to its number.
 */
#include "base/SmsCentreFile.h"

#include "base/HashLineReader.h"

namespace lumtar {

SmsCentreFile SmsCentreFile::parse(std::string_view bytes)
{
    SmsCentreFile file;
    if (!bytes.empty() && bytes[0] >= '1' && bytes[0] <= '7')
        file.language_ = bytes[0] - '0';

    // A file of two bytes or fewer yields no lines at all, only a possible language.
    HashLineReader reader(bytes.size() > 2 ? bytes.substr(2) : std::string_view());
    std::vector<std::string_view> fields;
    while (file.entry_count() < kMaxLines && reader.next(&fields)) {
        const int line = file.entry_count() + 1;
        Entry entry;
        // Field 0 is the number and every later field is a name: "112#Home#Work#" makes two items
        // on the same line, and the entry keeps "Work" as its name.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i == 0) {
                entry.number = fields[i];
                continue;
            }
            entry.name = fields[i];
            file.items_.push_back({std::string(fields[i]), line});
        }
        // Pushed even for a line without fields, so that entry(line) stays aligned with the line
        // numbers the items carry.
        file.entries_.push_back(std::move(entry));
    }
    return file;
}

std::optional<std::string> SmsCentreFile::number_for_item(std::size_t index) const
{
    if (index >= items_.size())
        return std::nullopt;
    // Items come only from lines that were kept, so entry() always finds the item's line here.
    return entry(items_[index].line).number;
}

}  // namespace lumtar
