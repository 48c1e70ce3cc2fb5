#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumtar {

// The message catalogue: every user-visible text in seven languages (1 Polish, 2 English,
// 3 Italian, 4 German, 5 Czech, 6 Swedish, 7 Slovak), read from the text format documented
// at the top of Lumtar.sil. No Qt: the window and the command line both use it.
class Catalogue {
public:
    static constexpr int kLanguageCount = 7;

    enum class Section { Strings, Captions, Hints, Multiline, Dialogs, Other, Fonts, Charsets, Integers };

    enum class LoadResult { Loaded, NotFound, Damaged };

    // Starts with the built-in catalogue (the embedded copy of Lumtar.sil), language 1 active.
    Catalogue();

    // Replaces the whole catalogue by the parsed text. A damaged text changes nothing and
    // describes the fault in *error.
    bool load_text(std::string_view utf8, std::string* error = nullptr);
    // A missing file does nothing (NotFound); a damaged one keeps the catalogue (Damaged).
    LoadResult load_file(const std::string& path, std::string* error = nullptr);

    // Text of IDS_<ids> in the active language with escapes decoded; empty when missing.
    std::string text(int ids) const;
    // As text(), but an empty result falls back to the default language.
    std::string text_or_default(int ids) const;
    // Raw entry of any section in a given language (1..7), no escape decoding; empty when missing.
    std::string entry(Section section, std::string_view key, int language) const;
    // Keys of a section, in file order.
    std::vector<std::string> keys(Section section) const;

    // 1..7; anything else is refused and changes nothing.
    bool set_language(int language);
    int language() const { return language_; }

    // Decodes the backslash escapes of the strings section.
    static std::string decode_escapes(std::string_view raw);

    // The section named as in the file's headers ("strings", "captions", ...), if any.
    static std::optional<Section> section_from_name(std::string_view name);

private:
    using Entry = std::array<std::string, kLanguageCount>;
    struct SectionData {
        std::map<std::string, Entry, std::less<>> entries;
        std::vector<std::string> order;
    };
    using Sections = std::array<SectionData, 9>;
    static bool parse(std::string_view utf8, Sections& sections, std::string* error);

    Sections sections_;
    int language_ = 1;
};

// The catalogue embedded at build time from Lumtar.sil.
extern const std::string_view kBuiltinCatalogue;

}  // namespace lumtar
