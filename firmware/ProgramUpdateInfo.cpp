/*
 * Parses the server's program info text and compares its version with ours. parse_program_info
 * splits the bytes into lines. take_line stores known keys through a table of member pointers and
 * refuses duplicates and control characters. The version must then parse as dotted numbers, and a
 * url that is not a web address is cleared. judge_program_update turns an HTTP result into a
 * verdict and the text shown to the user.
 */
#include "firmware/ProgramUpdateInfo.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kLargestVersionPart = 9;  // digits; keeps every part within 32 bits
// A version with a fifth dotted part is refused.
constexpr std::size_t kMostVersionParts = 4;

struct Key {
    std::string_view name;
    // A member pointer, so a single loop fills whichever field the key names.
    std::string ProgramUpdateInfo::*field;
};

constexpr std::array kKeys = {
    Key{"version", &ProgramUpdateInfo::version},
    Key{"date", &ProgramUpdateInfo::date},
    Key{"url", &ProgramUpdateInfo::url},
};

std::string_view trimmed(std::string_view text)
{
    // Only space, tab and CR count as blanks; the CR strips the CR LF line ends left after
    // splitting on LF.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c)
{
    // ASCII letters only; other bytes, such as UTF-8, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_key(std::string_view left, std::string_view right)
{
    // ranges::equal also requires both lengths to be the same.
    return std::ranges::equal(left, right, [](char a, char b) { return lower(a) == lower(b); });
}

bool has_control(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab counts as a control character, so a value with a tab inside is refused; tabs at
        // its edges were already trimmed.
        return byte < 0x20 || byte == 0x7F;
    });
}

bool starts_with_blind(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && same_key(text.substr(0, prefix.size()), prefix);
}

bool web_address(std::string_view url)
{
    const bool scheme = starts_with_blind(url, "http://") || starts_with_blind(url, "https://");
    // The scheme is checked case-blind, and only a space inside fails the address.
    return scheme && url.find(' ') == std::string_view::npos;
}

std::optional<std::vector<std::uint32_t>> version_parts(std::string_view version)
{
    std::vector<std::uint32_t> parts;
    for (;;) {
        const std::size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        // Refuses an empty part ("3..1", a leading or trailing dot, or an empty version), more
        // than nine digits, a fifth part, and any non-digit.
        if (part.empty() || part.size() > kLargestVersionPart || parts.size() == kMostVersionParts ||
            !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::uint32_t value = 0;
        for (const char c : part)
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        parts.push_back(value);
        if (dot == std::string_view::npos)
            return parts;
        // For example, "3.72" yields 3, then "72" yields 72; no dot is left, so the result is {3,
        // 72}.
        version.remove_prefix(dot + 1);
    }
}

// Stores one line's value; false when the line makes the file unusable.
bool take_line(std::string_view line, ProgramUpdateInfo& info, std::array<bool, kKeys.size()>& seen)
{
    line = trimmed(line);
    const std::size_t equals = line.find('=');
    // A line with no '=' is skipped like a comment, not refused.
    if (line.empty() || line.front() == '#' || line.front() == ';' || equals == std::string_view::npos)
        return true;
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (!same_key(name, kKeys[i].name))
            continue;
        // A repeated key fails the whole file even when both values are the same.
        if (seen[i] || has_control(value))
            return false;
        seen[i] = true;
        info.*kKeys[i].field = std::string(value);
        return true;
    }
    return true;  // a key of a later program version
}

}  // namespace

std::optional<ProgramUpdateInfo> parse_program_info(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kLargestProgramInfo)
        return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A byte order mark is stripped only at the very start.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    ProgramUpdateInfo info;
    std::array<bool, kKeys.size()> seen{};
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!take_line(text.substr(0, end), info, seen))
            return std::nullopt;
        // A last line with no LF is still read.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // A file with no version line leaves version empty, which version_parts refuses.
    if (!version_parts(info.version))
        return std::nullopt;
    if (!web_address(info.url))
        info.url.clear();
    return info;
}

std::optional<std::strong_ordering> compare_versions(std::string_view left, std::string_view right)
{
    auto a = version_parts(left);
    auto b = version_parts(right);
    if (!a || !b)
        return std::nullopt;
    const std::size_t length = std::max(a->size(), b->size());
    // Padding with zeros makes 3.72 equal to 3.72.0.
    a->resize(length, 0);
    b->resize(length, 0);
    return *a <=> *b;
}

ProgramUpdateCheck judge_program_update(const HttpResult& answer, std::string_view our_version)
{
    using Verdict = ProgramUpdateCheck::Verdict;
    if (answer.outcome != HttpOutcome::Done)
        return {Verdict::Failed, Message::key(ids::kUpdateCheckFailed).then_text(answer.detail)};
    const std::optional<ProgramUpdateInfo> info = parse_program_info(answer.body);
    const auto order = info ? compare_versions(info->version, our_version) : std::nullopt;
    if (!order)
        return {Verdict::Failed, Message::key(ids::kProgramInfoUnusable)};
    // Equal and older versions both count as up to date.
    if (*order <= 0)
        return {Verdict::UpToDate, Message::key(ids::kProgramUpToDate).then_text(info->version)};
    Message text = Message::key(ids::kNewerProgram).then_text(info->version);
    if (!info->date.empty())
        text.then_text("\n").then(ids::kProgramReleased).then_text(info->date);
    if (!info->url.empty())
        text.then_text("\n").then(ids::kProgramDownloadPage).then_text(info->url);
    text.then_text("\n\n").then(ids::kInstallWithPackages);
    return {Verdict::Newer, std::move(text)};
}

}  // namespace lumtar
