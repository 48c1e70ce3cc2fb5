/*
 * Reads mmscdata.txt through HashLineReader, turning each line that has fields into an operator
 * record and counting fields beyond the eighth.
 */
#include "base/MmsOperatorsFile.h"

#include "base/HashLineReader.h"

namespace lumtar {

MmsOperatorsFile MmsOperatorsFile::parse(std::string_view bytes)
{
    MmsOperatorsFile file;
    HashLineReader reader(bytes);
    std::vector<std::string_view> fields;
    // The limit is checked before reading, so a 101st line is never even read or counted.
    while (file.operators_.size() < kMaxOperators && reader.next(&fields)) {
        if (fields.empty())
            continue;
        Operator op;
        op.name = fields[0];
        // Fields 1 to 6 fill settings 0 to 5; a short line leaves the remaining settings empty.
        for (std::size_t i = 1; i < fields.size() && i <= kSettingCount; ++i)
            op.settings[i - 1] = fields[i];
        if (fields.size() > kSettingCount + 1 && !fields[kSettingCount + 1].empty())
            op.flag = static_cast<std::uint8_t>(fields[kSettingCount + 1][0]);
        // A line of ten fields, for example, adds 2 to surplus_fields_.
        if (fields.size() > kFieldCount)
            file.surplus_fields_ += static_cast<int>(fields.size() - kFieldCount);
        file.operators_.push_back(std::move(op));
    }
    return file;
}

}  // namespace lumtar
