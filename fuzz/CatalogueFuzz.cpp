// Catalogue texts from anywhere: a damaged text leaves the catalogue as it was, an accepted one
// holds only well-formed entries, and every decoded text is valid UTF-8 no longer than its entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Catalogue.h"
#include "base/Text.h"
#include "fuzz/Require.h"

namespace {

using namespace lumtar;
using fuzz::require;

// A small catalogue to start every input from, so that the check after a refusal is cheap.
constexpr std::string_view kKnown = "[strings]\nIDS_1\tpl\ten\tit\tde\tcs\tsv\tsk\n[captions]\nokno\ta\tb\tc\td\te\tf\tg\n";

constexpr Catalogue::Section kSections[] = {
    Catalogue::Section::Strings,  Catalogue::Section::Captions, Catalogue::Section::Hints,
    Catalogue::Section::Multiline, Catalogue::Section::Dialogs, Catalogue::Section::Other,
    Catalogue::Section::Fonts,    Catalogue::Section::Charsets, Catalogue::Section::Integers,
};

bool is_known(const Catalogue& catalogue)
{
    return catalogue.keys(Catalogue::Section::Strings).size() == 1 &&
           catalogue.keys(Catalogue::Section::Captions).size() == 1 &&
           catalogue.keys(Catalogue::Section::Hints).empty() &&
           catalogue.entry(Catalogue::Section::Strings, "IDS_1", 7) == "sk" &&
           catalogue.entry(Catalogue::Section::Captions, "okno", 1) == "a";
}

void check_entries(const Catalogue& catalogue)
{
    for (Catalogue::Section section : kSections)
        for (const std::string& key : catalogue.keys(section)) {
            require(!key.empty() && key.find('\t') == std::string::npos);
            for (int language = 1; language <= Catalogue::kLanguageCount; ++language) {
                const std::string raw = catalogue.entry(section, key, language);
                require(is_valid_utf8(raw) && raw.find('\t') == std::string::npos);
                const std::string text = Catalogue::decode_escapes(raw);
                require(text.size() <= raw.size());
                require(is_valid_utf8(text) && text.find('\0') == std::string::npos);
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Catalogue catalogue;
    require(catalogue.load_text(kKnown));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!catalogue.load_text(text, &error)) {
        require(!error.empty() && is_known(catalogue));
        return 0;
    }
    check_entries(catalogue);
    return 0;
}
