// The start-up lists "smscenter.txt" and "mmscdata.txt" from any bytes: entries and operators
// stay within their limits, hold whole fields only, and every pick-list item leads back to its
// own line's number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/MmsOperatorsFile.h"
#include "base/SmsCentreFile.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// A field no longer than the file and free of '#' and newlines lies within one field of one line.
bool whole_field(const std::string& field, std::size_t file_size)
{
    return field.size() <= file_size && field.find_first_of("#\n") == std::string::npos;
}

void check_sms_centres(std::string_view bytes)
{
    const SmsCentreFile file = SmsCentreFile::parse(bytes);
    // Only a first byte from '1' to '7' gives a language; any other first byte, or an empty file,
    // gives none.
    const bool language_byte = !bytes.empty() && bytes[0] >= '1' && bytes[0] <= '7';
    require(file.language().has_value() == language_byte);
    // The language is the digit's value, e.g. '3' gives 3.
    require(!language_byte || *file.language() == bytes[0] - '0');
    // Entries are numbered from 1 up to the count.
    require(file.entry_count() >= 0 && file.entry_count() <= SmsCentreFile::kMaxLines);
    for (int line = 1; line <= file.entry_count(); ++line)
        require(whole_field(file.entry(line).number, bytes.size()) && whole_field(file.entry(line).name, bytes.size()));
    // Items point to lines in non-decreasing order, so several items may share one line.
    int previous_line = 1;
    for (std::size_t i = 0; i < file.items().size(); ++i) {
        const SmsCentreFile::Item& item = file.items()[i];
        require(item.line >= previous_line && item.line <= file.entry_count());
        require(whole_field(item.text, bytes.size()));
        // Each item leads to the number on its own line.
        require(file.number_for_item(i) == file.entry(item.line).number);
        previous_line = item.line;
    }
    // An index one past the last item gives nothing.
    require(!file.number_for_item(file.items().size()));
}

void check_mms_operators(std::string_view bytes)
{
    const MmsOperatorsFile file = MmsOperatorsFile::parse(bytes);
    require(file.operators().size() <= MmsOperatorsFile::kMaxOperators);
    // Surplus fields are counted, and there can be no more of them than bytes.
    require(file.surplus_fields() >= 0 && static_cast<std::size_t>(file.surplus_fields()) <= bytes.size());
    for (const MmsOperatorsFile::Operator& op : file.operators()) {
        require(whole_field(op.name, bytes.size()));
        for (const std::string& setting : op.settings)
            require(whole_field(setting, bytes.size()));
        // The flag is a single character that is never a separator.
        require(op.flag != '#' && op.flag != '\n');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each parser gets the same bytes on their own, so one input tests both.
    check_sms_centres(bytes);
    check_mms_operators(bytes);
    return 0;
}
