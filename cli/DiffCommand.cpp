/*
 * Compares two configuration files field by field and prints each differing field's name with both
 * values, one line per field. The diff callback loads both files with kvx::load, asks
 * differing_fields for the entries that differ, and reads each side through the standard code
 * page. The exit code says whether the files are equal (0), different (1) or not readable (2).
 */
#include <iostream>
#include <memory>
#include <string>

#include "cli/Command.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/KvxFile.h"

namespace lumtar::cli {

namespace {

struct DiffOptions {
    std::string first;
    std::string second;
};

// A failed load is reported on standard error, prefixed by the file name and in the context's
// language; the return value says whether the image can be used.
bool load(const Context& context, const std::string& file, ConfigImage& image)
{
    const kvx::Result result = kvx::load(file, image);
    if (!result.ok)
        std::cerr << file << ": " << kvx::describe(result).render(context.catalogue) << '\n';
    return result.ok;
}

// A text field whose bytes differ only after its end shows its bytes instead.
std::pair<std::string, std::string> shown_values(const FieldValue& a, const FieldValue& b)
{
    std::string left = value_text(a);
    std::string right = value_text(b);
    // Equal texts mean the difference lies in bytes the text view hides, so copies retyped as
    // Bytes show it without changing the caller's values.
    if (left == right) {
        FieldValue raw_a = a, raw_b = b;
        raw_a.type = raw_b.type = FieldValue::Type::Bytes;
        return {value_text(raw_a), value_text(raw_b)};
    }
    return {left, right};
}

int run_diff(const Context& context, const DiffOptions& options)
{
    ConfigImage first, second;
    // The second file is read only if the first one loaded. Either failure gives bad usage (2),
    // not a difference.
    if (!load(context, options.first, first) || !load(context, options.second, second))
        return kBadUsage;
    const auto differing = differing_fields(first, second);
    for (const FieldEntry* entry : differing) {
        const auto [left, right] = shown_values(field_value(first, *entry, CodePage::standard()),
                                                field_value(second, *entry, CodePage::standard()));
        std::cout << entry->name << ": " << left << " -> " << right << '\n';
    }
    return differing.empty() ? kSuccess : kFailed;
}

const CommandRegistration registration{43, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<DiffOptions>();
    auto* command = app.add_subcommand("diff", "Name the fields that differ between two configuration files "
                                               "(exit 0 equal, 1 different, 2 unreadable)");
    command->add_option("A", options->first, "First configuration file")->required();
    command->add_option("B", options->second, "Second configuration file")->required();
    // The callback holds the shared options, so they stay alive while CLI11 writes A and B into
    // them during the parse.
    command->callback([&context, options] { context.exit_code = run_diff(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
