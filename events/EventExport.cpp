/*
 * Builds the tab-separated events list and saves it. export_text puts the catalogue title, a
 * header row and the numbered rows into one string. export_events passes its bytes to
 * write_file_atomically, and describe turns a failed write into a message for the user.
 */
#include "events/EventExport.h"

#include "base/Catalogue.h"
#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A grid row goes out only when its date column is not empty.
void add_row(std::string& out, std::string_view number, std::string_view date_time, std::string_view event,
             std::string_view detail)
{
    // The header row also goes through this test, so it is dropped if its date-time caption is
    // empty.
    if (date_time.empty())
        return;
    out.append(number).append("\t").append(date_time).append("\t").append(event).append("\t").append(detail);
    out.append(kLineEnd);
}

}  // namespace

std::string export_text(std::span<const EventRow> rows, const Catalogue& catalogue)
{
    std::string out = catalogue.text(ids::kEventsList);
    out += kLineEnd;
    add_row(out, catalogue.text(ids::kEventNumberHeader), catalogue.text(ids::kDateTimeHeader),
            catalogue.text(ids::kEventHeader), catalogue.text(ids::kAdditionalInfoHeader));
    // Numbers come from the position, so if row 2 has no date, rows 1 and 3 still go out numbered
    // 1 and 3.
    for (std::size_t i = 0; i < rows.size(); ++i)
        add_row(out, std::to_string(i + 1), rows[i].date_time, rows[i].event, rows[i].detail);
    return out;
}

std::optional<WriteFault> export_events(const std::filesystem::path& path, std::span<const EventRow> rows,
                                        const Catalogue& catalogue)
{
    const std::string text = export_text(rows, catalogue);
    return write_file_atomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Message describe(const WriteFault& fault)
{
    // The reason follows the catalogue text after a single space.
    return Message::key(fault.message).then_text(" " + fault.detail);
}

}  // namespace lumtar
