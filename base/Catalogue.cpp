/*
 * Holds a message catalogue parsed from tab-separated UTF-8 text: bracketed section headers, then
 * entry lines, each with a key and one text per language. parse fills a fresh set of sections, and
 * load_text swaps it in only on success, so a bad file leaves the previous catalogue in use. The
 * constructor starts from the built-in text. Lookups go by section and key and pick the active
 * language's column, and text decodes C-style escapes in the result. load_file adds file checks
 * before parsing and tells a missing file apart from a damaged one.
 */
#include "base/Catalogue.h"

#include "base/Text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumtar {

namespace {

// Position in this list is the Section value: section_from_name casts the index, so the enum must
// follow this order.
constexpr std::array<std::string_view, 9> kSectionNames{
    "strings", "captions", "hints", "multiline", "dialogs", "other", "fonts", "charsets", "integers"};

// Far above any real catalogue; keeps a wrong file from being read into memory whole.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Hex escapes saturate at this value so that a long run of digits cannot overflow the 32-bit code.
constexpr std::uint32_t kBeyondUnicode = 0x110000;

struct SimpleEscape {
    char letter;
    char value;
};

constexpr std::array<SimpleEscape, 11> kSimpleEscapes{{{'a', '\a'}, {'b', '\b'}, {'f', '\f'},
                                                       {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                                       {'v', '\v'}, {'\\', '\\'}, {'"', '"'},
                                                       {'\'', '\''}, {'?', '?'}}};

const SimpleEscape* find_simple_escape(char letter)
{
    for (const auto& escape : kSimpleEscapes)
        if (escape.letter == letter)
            return &escape;
    return nullptr;
}

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A code from an octal or hexadecimal escape. Code 0 would cut the text short in every C
// interface it reaches later, so it is left out.
void append_code(std::string& out, std::uint32_t code)
{
    if (code != 0)
        append_utf8(out, static_cast<char32_t>(code));
}

// True also for an empty line. Only spaces count, so a line of tabs is not blank.
bool is_blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

std::string at_line(std::size_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// What is wrong with the bytes of a line; empty when it is well-formed text.
std::string byte_fault(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos)
        return "contains a NUL byte";
    if (!is_valid_utf8(line))
        return "is not valid UTF-8 text";
    return {};
}

using Texts = std::array<std::string, Catalogue::kLanguageCount>;

// Splits an entry line into its key and one text per language; returns what is wrong with the
// line, empty when it is well-formed.
std::string split_entry(std::string_view line, std::string& key, Texts& texts)
{
    // Exactly one tab per language is required: a key column plus one column per language. With
    // three languages, K<tab>a<tab>b<tab>c splits into key K and texts a, b, c. The last text runs
    // to the end of the line, and adjacent tabs give empty texts.
    const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    if (tabs != texts.size())
        return "entry has " + std::to_string(tabs) + " columns, " + std::to_string(texts.size()) +
               " expected";
    const std::size_t key_end = line.find('\t');
    key = std::string(line.substr(0, key_end));
    if (key.empty())
        return "entry without a key";
    std::string_view rest = line.substr(key_end + 1);
    for (auto& text : texts) {
        const std::size_t tab = rest.find('\t');
        text = std::string(rest.substr(0, tab));
        // tab is npos after the last text, so the whole rest is dropped.
        rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
    }
    return {};
}

}  // namespace

Catalogue::Catalogue()
{
    load_text(kBuiltinCatalogue);
}

std::optional<Catalogue::Section> Catalogue::section_from_name(std::string_view name)
{
    for (std::size_t i = 0; i < kSectionNames.size(); ++i)
        if (kSectionNames[i] == name)
            return static_cast<Section>(i);
    return std::nullopt;
}

bool Catalogue::parse(std::string_view utf8, Sections& sections, std::string* error)
{
    const auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    // A leading byte order mark is stripped so that it does not become part of the first line.
    if (utf8.starts_with(kByteOrderMark))
        utf8.remove_prefix(kByteOrderMark.size());

    SectionData* current = nullptr;
    bool has_strings = false;
    for (std::size_t line_number = 1; !utf8.empty(); ++line_number) {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        // Lines ending in CR LF are accepted by dropping the CR.
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (auto fault = byte_fault(line); !fault.empty())
            return fail(at_line(line_number, fault));
        if (line.starts_with('#') || is_blank(line))
            continue;

        if (line.starts_with('[')) {
            // The name between the brackets must match exactly: [strings] gives strings, while
            // [strings or [ Strings] fails as an unknown section.
            const auto section = line.ends_with(']') ? section_from_name(line.substr(1, line.size() - 2))
                                                     : std::nullopt;
            if (!section)
                return fail(at_line(line_number, "unknown section " + std::string(line)));
            current = &sections[static_cast<std::size_t>(*section)];
            // Only the header is required, so an empty [strings] section still satisfies the final
            // check.
            has_strings = has_strings || *section == Section::Strings;
            continue;
        }

        if (!current)
            return fail(at_line(line_number, "entry before the first section header"));
        std::string key;
        Entry texts;
        if (auto fault = split_entry(line, key, texts); !fault.empty())
            return fail(at_line(line_number, fault));
        // A key repeated within one section fails the whole parse; the same key in different
        // sections is allowed.
        if (!current->entries.emplace(key, std::move(texts)).second)
            return fail(at_line(line_number, "key " + key + " appears twice in its section"));
        // order keeps the keys in file order for keys().
        current->order.push_back(std::move(key));
    }
    if (!has_strings)
        return fail("the [strings] section is missing");
    return true;
}

bool Catalogue::load_text(std::string_view utf8, std::string* error)
{
    Sections parsed;
    if (!parse(utf8, parsed, error))
        return false;
    sections_ = std::move(parsed);
    return true;
}

Catalogue::LoadResult Catalogue::load_file(const std::string& path, std::string* error)
{
    const auto fail = [&](const std::string& what) {
        if (error)
            *error = path + ": " + what;
        return LoadResult::Damaged;
    };
    std::error_code code;
    // The error_code overload reports not_found without throwing. Any other failure gives a type
    // that is not a regular file and is caught by the next check.
    const auto status = std::filesystem::status(path, code);
    if (status.type() == std::filesystem::file_type::not_found)
        return LoadResult::NotFound;
    if (!std::filesystem::is_regular_file(status))
        return fail("is not a readable file");
    const auto size = std::filesystem::file_size(path, code);
    // A failed size query is reported as too large as well.
    if (code || size > kMaxFileSize)
        return fail("is too large for a message catalogue");

    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return fail("cannot be read");
    std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Reaching the end of the file is expected, so only bad() counts as a read error.
    if (file.bad())
        return fail("cannot be read");

    std::string parse_error;
    if (!load_text(content, &parse_error))
        return fail(parse_error);
    return LoadResult::Loaded;
}

std::string Catalogue::text(int ids) const
{
    // The key is IDS_ followed by the number: ids 42 looks up IDS_42 in [strings].
    return decode_escapes(entry(Section::Strings, "IDS_" + std::to_string(ids), language_));
}

std::string Catalogue::text_or_default(int ids) const
{
    std::string result = text(ids);
    // An empty text, whether missing or blank in the active language, falls back to language 1.
    if (result.empty())
        result = decode_escapes(entry(Section::Strings, "IDS_" + std::to_string(ids), 1));
    return result;
}

std::string Catalogue::entry(Section section, std::string_view key, int language) const
{
    // Languages are numbered from 1, and column language - 1 holds the text. An out-of-range
    // language or an unknown key gives an empty string.
    if (language < 1 || language > kLanguageCount)
        return {};
    const auto& entries = sections_[static_cast<std::size_t>(section)].entries;
    const auto found = entries.find(key);
    return found == entries.end() ? std::string{} : found->second[static_cast<std::size_t>(language - 1)];
}

std::vector<std::string> Catalogue::keys(Section section) const
{
    return sections_[static_cast<std::size_t>(section)].order;
}

bool Catalogue::set_language(int language)
{
    if (language < 1 || language > kLanguageCount)
        return false;
    language_ = language;
    return true;
}

std::string Catalogue::decode_escapes(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        // A backslash at the very end has nothing to escape and is copied as is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i++];
            continue;
        }
        const char next = raw[i + 1];
        if (const auto* escape = find_simple_escape(next)) {
            out += escape->value;
            i += 2;
        } else if (is_octal_digit(next)) {
            std::uint32_t code = 0;
            std::size_t digits = 0;
            // At most three octal digits are read: \101 gives code 65, the letter A, and \1012
            // gives A followed by 2. \0 yields code 0, which append_code drops.
            for (i += 1; digits < 3 && i < raw.size() && is_octal_digit(raw[i]); ++i, ++digits)
                code = code * 8 + static_cast<std::uint32_t>(raw[i] - '0');
            append_code(out, code);
        } else if (next == 'x' && i + 2 < raw.size() && hex_value(raw[i + 2]) >= 0) {
            std::uint32_t code = 0;
            for (i += 2; i < raw.size() && hex_value(raw[i]) >= 0; ++i)
                code = code >= kBeyondUnicode ? kBeyondUnicode
                                              : code * 16 + static_cast<std::uint32_t>(hex_value(raw[i]));
            append_code(out, code);
        } else {
            // Not an escape: the backslash stays with the character after it.
            out += raw[i];
            out += next;
            i += 2;
        }
    }
    return out;
}

}  // namespace lumtar
