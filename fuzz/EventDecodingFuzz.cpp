// Event records from any bytes, in both record forms and every language: each row's texts are
// valid UTF-8 of bounded length, whatever the codes, dates and details say.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/Catalogue.h"
#include "base/Text.h"
#include "events/EventDecoding.h"
#include "events/EventRecord.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// "20255.255.255  255:255": every field at its largest byte value.
constexpr std::size_t kLongestDateTime = 22;
// Far above the longest event or detail text of the catalogue and the numbers put into them.
constexpr std::size_t kLongestText = 512;

struct Decoders {
    std::array<std::unique_ptr<EventDecoder>, 2 * Catalogue::kLanguageCount> by_form_and_language;

    Decoders()
    {
        Catalogue catalogue;
        for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
            catalogue.set_language(language);
            for (const EventRecordForm form : {EventRecordForm::Short, EventRecordForm::Long})
                by_form_and_language[index(form, language)] = std::make_unique<EventDecoder>(catalogue, form);
        }
    }

    static std::size_t index(EventRecordForm form, int language)
    {
        return static_cast<std::size_t>(language - 1) * 2 + (form == EventRecordForm::Short ? 0 : 1);
    }
};

bool bounded_text(const std::string& text, std::size_t longest)
{
    return text.size() <= longest && is_valid_utf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Decoders decoders;
    if (size == 0)
        return 0;
    const EventRecordForm form = data[0] & 1 ? EventRecordForm::Long : EventRecordForm::Short;
    const int language = 1 + (data[0] >> 1) % Catalogue::kLanguageCount;
    const EventDecoder& decoder = *decoders.by_form_and_language[Decoders::index(form, language)];

    // Whole records, then whatever is left as a short one: missing bytes read as zeros.
    std::span<const std::uint8_t> records(data + 1, size - 1);
    while (!records.empty()) {
        const auto record = records.first(std::min(record_size(form), records.size()));
        records = records.subspan(record.size());
        const EventRow row = decoder.decode(record);
        require(row.date_time == date_time_text(parse_record(record, form)));
        require(bounded_text(row.date_time, kLongestDateTime));
        require(bounded_text(row.event, kLongestText) && bounded_text(row.detail, kLongestText));
    }
    return 0;
}
