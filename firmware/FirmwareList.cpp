/*
 * Splits the server's list, separated by '#' and line feeds, into rows of five text fields, each
 * converted to UTF-8 through the standard code page. A row is created only when one of its fields
 * closes. Empty lines therefore leave empty rows only between filled ones, and trailing empty
 * lines add none.
 */
#include "firmware/FirmwareList.h"

#include <string_view>

#include "config/CodePage.h"

namespace lumtar {

FirmwareList parse_firmware_list(std::span<const std::uint8_t> bytes)
{
    FirmwareList list;
    std::size_t row = 0;
    std::size_t column = 0;
    std::size_t field_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '#') {
            if (column < FirmwareList::kColumns) {
                if (list.rows.size() <= row)
                    list.rows.resize(row + 1);
                const std::string_view field(reinterpret_cast<const char*>(bytes.data()) + field_start, i - field_start);
                list.rows[row][column] = CodePage::standard().to_utf8(field);
            }
            ++column;
            field_start = i + 1;
        } else if (bytes[i] == '\n') {
            ++row;
            column = 0;
            field_start = i + 1;
        }
    }
    return list;
}

}  // namespace lumtar
