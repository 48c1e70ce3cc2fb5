/*
 * Adds the text subcommand, which prints one catalogue entry in the selected language. Keys in the
 * strings section are numbers, parsed by message_number and looked up with catalogue.text. Any
 * other section chosen with --section takes the key as given through catalogue.entry. An empty
 * result counts as missing and fails.
 */
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/Command.h"

namespace lumtar::cli {

namespace {

struct TextOptions {
    std::string key;
    std::string section;
};

// "IDS_5" or "5" gives 5.
std::optional<int> message_number(std::string_view key)
{
    if (key.starts_with("IDS_"))
        key.remove_prefix(4);
    int number = 0;
    const char* end = key.data() + key.size();
    // from_chars accepts no sign but '-', no spaces and nothing trailing. "IDS_5" gives 5, "5x"
    // stops early, "" and "IDS_" fail, and an out-of-range value sets a fault. "-3" parses but is
    // refused by the sign check.
    const auto [stop, fault] = std::from_chars(key.data(), end, number);
    if (key.empty() || fault != std::errc{} || stop != end || number < 0)
        return std::nullopt;
    return number;
}

int print_text(const std::string& text, const std::string& what, int language)
{
    if (text.empty()) {
        // Shared by both lookups: an empty string counts as no entry.
        std::cerr << what << " has no text in language " << language << '\n';
        return kFailed;
    }
    std::cout << text << '\n';
    return kSuccess;
}

int run_text(const Context& context, const TextOptions& options)
{
    const Catalogue& catalogue = context.catalogue;
    // The dereference relies on the --section validator, which already refused any name
    // section_from_name does not know.
    const auto section = options.section.empty() ? Catalogue::Section::Strings
                                                 : *Catalogue::section_from_name(options.section);
    if (section != Catalogue::Section::Strings)
        return print_text(catalogue.entry(section, options.key, catalogue.language()), options.key,
                          catalogue.language());

    const auto number = message_number(options.key);
    if (!number) {
        std::cerr << "not a message key: " << options.key << " (expected IDS_<n> or <n>)\n";
        return kBadUsage;
    }
    // The label is rebuilt from the number, so both 5 and IDS_5 report as IDS_5.
    return print_text(catalogue.text(*number), "IDS_" + std::to_string(*number), catalogue.language());
}

const CommandRegistration registration{90, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<TextOptions>();
    auto* command = app.add_subcommand("text", "Print one catalogue text in the chosen language "
                                               "(escapes decoded; other sections raw)");
    command->add_option("KEY", options->key, "Message key, IDS_5 or 5; with --section, that section's key")
        ->required();
    command
        ->add_option("--section", options->section,
                     "Section to look the key up in: strings (default), captions, hints, multiline, "
                     "dialogs, other, fonts, charsets, integers")
        ->check(CLI::Validator(
            [](std::string& name) {
                // CLI11 treats an empty returned string as acceptance and any other string as the
                // error message.
                return Catalogue::section_from_name(name) ? std::string{} : "unknown section " + name;
            },
            "SECTION"));
    command->callback([&context, options] { context.exit_code = run_text(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
