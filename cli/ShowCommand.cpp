/*
 * Adds the show subcommand, which loads a configuration file and prints every field listed by
 * image_fields, either as name = value lines or as JSON. For JSON, image_json groups fields by
 * block layout name, nests record fields under records and gathers repeated fields into arrays.
 * json_value keeps numbers as JSON numbers and texts as strings.
 */
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/KvxFile.h"
#include "base/ModelTable.h"

namespace lumtar::cli {

namespace {

struct ShowOptions {
    std::string file;
    bool json = false;
};

nlohmann::ordered_json json_value(const FieldValue& value)
{
    switch (value.type) {
    case FieldValue::Type::Number:
        return value.number;
    case FieldValue::Type::Text:
        return value.text;
    // Byte fields have no JSON form of their own, so they are rendered through value_text as in
    // the text output.
    case FieldValue::Type::Bytes:
        return value_text(value);
    }
    // Reached only for a type outside the three cases; it becomes JSON null.
    return nullptr;
}

// Blocks as objects; records under "records" (an array, or an object by record name);
// repeated fields as arrays.
nlohmann::ordered_json image_json(const ConfigImage& image)
{
    nlohmann::ordered_json blocks = nlohmann::ordered_json::object();
    for (const FieldEntry& entry : image_fields()) {
        const BlockLayout& layout = block_layout(entry.block);
        nlohmann::ordered_json& block = blocks[std::string(layout.name)];
        nlohmann::ordered_json* owner = &block;
        // A negative record means the field sits directly in the block object.
        if (entry.record >= 0) {
            nlohmann::ordered_json& records = block["records"];
            // Blocks without record names get an array: indexing an ordered_json past its end
            // fills the gap with nulls, so record 2 alone yields [null, null, {...}]. Named
            // records become object keys instead.
            owner = layout.record_names.empty()
                        ? &records[static_cast<std::size_t>(entry.record)]
                        : &records[std::string(layout.record_names[static_cast<std::size_t>(entry.record)])];
        }
        // Entries without a field descriptor take the part of the name after the dot of .bytes@,
        // so a.bytes@16 gives bytes@16. When .bytes@ is absent, rfind returns npos, npos + 1 wraps
        // to 0, and the whole name is the key.
        std::string key = entry.field ? std::string(entry.field->name) : "";
        if (!entry.field)
            key = entry.name.substr(entry.name.rfind(".bytes@") + 1);
        if (key.empty())
            key = "value";
        const nlohmann::ordered_json value = json_value(field_value(image, entry, CodePage::standard()));
        // Fields with count above 1 collect into one array indexed by element, built up as each
        // element's entry arrives.
        if (entry.field && entry.field->count > 1)
            (*owner)[key][static_cast<std::size_t>(entry.element)] = value;
        else
            (*owner)[key] = value;
    }
    return blocks;
}

void print_text(const std::string& file, const kvx::Result& result, const ConfigImage& image)
{
    // The version line pairs the number with the loader's detail text; the model line pairs the
    // code with its model table name.
    std::cout << "file = " << file << '\n'
              << "version = " << result.version << " (" << result.detail << ")\n"
              << "model = " << image.model_code() << " (" << model_info(image.model_code()).name << ")\n";
    for (const FieldEntry& entry : image_fields())
        std::cout << entry.name << " = " << value_text(field_value(image, entry, CodePage::standard())) << '\n';
}

int run_show(const Context& context, const ShowOptions& options)
{
    ConfigImage image;
    const kvx::Result result = kvx::load(options.file, image);
    // A load failure prints the loader's description and returns kFailed before anything reaches
    // standard output.
    if (!result.ok) {
        std::cerr << kvx::describe(result).render(context.catalogue) << '\n';
        return kFailed;
    }
    if (options.json) {
        // ordered_json keeps insertion order, so file, version, version_name, model_name and
        // blocks print in that sequence.
        const nlohmann::ordered_json out = {{"file", options.file},
                                    {"version", result.version},
                                    {"version_name", result.detail},
                                    {"model_name", model_info(image.model_code()).name},
                                    {"blocks", image_json(image)}};
        std::cout << out.dump(2) << '\n';
    } else {
        print_text(options.file, result, image);
    }
    return kSuccess;
}

const CommandRegistration registration{42, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<ShowOptions>();
    auto* command = app.add_subcommand("show", "Print every field of a configuration file by name "
                                               "(texts in UTF-8)");
    command->add_option("FILE", options->file, "Configuration file (.kvx)")->required();
    command->add_flag("--json", options->json, "Print as JSON");
    command->callback([&context, options] { context.exit_code = run_show(context, *options); });
}};

}  // namespace

}  // namespace lumtar::cli
