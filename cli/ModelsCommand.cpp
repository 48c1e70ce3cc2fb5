/*
 * Implements the "models" command, which reports every entry of the model table: its code, name,
 * identification character, phone, input and output counts, transfer form, what is packed and sent
 * to the module, and the menu entries that carry its code. The packed length and block list are
 * each worked out twice, once for a low and once for a high firmware identification, so parts that
 * depend on firmware show up as a difference. print_models writes the report as fixed-width text
 * and models_json builds it as JSON. The registered callback picks one of them from the --json
 * flag and always ends with success.
 */
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "config/BlockLayout.h"
#include "base/ModelTable.h"
#include "config/PackedImage.h"

namespace lumtar::cli {

namespace {

using Identification = std::array<std::uint8_t, 4>;
// The two identifications are only used as probes for packed_length and packed_layout. Wherever
// their results differ, that part depends on firmware.
constexpr Identification kOldFirmware{'1', '.', '0', '0'};
constexpr Identification kNewFirmware{'9', '.', '9', '9'};

// Only Blocks maps to "blocks". Any other form is reported as "stream".
std::string transfer_name(TransferForm form)
{
    return form == TransferForm::Blocks ? "blocks" : "stream";
}

// "1345", or "497/582" when the power-supply messages depend on the firmware.
std::string packed_lengths(const ModelInfo& model)
{
    const auto without = packed_length(model.code, kOldFirmware);
    const auto with = packed_length(model.code, kNewFirmware);
    // When both lengths are equal, a single number is printed.
    return without == with ? std::to_string(with) : std::to_string(without) + "/" + std::to_string(with);
}

// The names follow the order of the high-firmware layout. A segment shorter than its whole block
// gets its length appended, so a 10-byte segment of a 32-byte block reads "name[10]". A block
// missing from the low-firmware layout is marked as newer.
std::vector<std::string> packed_blocks(const ModelInfo& model)
{
    const auto old_layout = packed_layout(model.code, kOldFirmware);
    std::vector<std::string> names;
    // Only the high-firmware layout is walked, so a block that appears only in the low-firmware
    // layout is not listed.
    for (const auto& segment : packed_layout(model.code, kNewFirmware)) {
        std::string name(block_layout(segment.block).name);
        if (segment.length != block_layout(segment.block).size)
            name += "[" + std::to_string(segment.length) + "]";
        // The match is by block alone, so a block whose length changes between the two firmwares
        // is not marked as newer.
        if (std::ranges::none_of(old_layout, [&](const auto& s) { return s.block == segment.block; }))
            name += "(firmware>1.6)";
        names.push_back(name);
    }
    return names;
}

nlohmann::json models_json()
{
    nlohmann::json models = nlohmann::json::array();
    // A model whose code has no menu entry gets an empty "menu_entries" array.
    for (const ModelInfo& model : model_table()) {
        nlohmann::json entries = nlohmann::json::array();
        for (const MenuEntry& entry : menu_entries())
            if (entry.code == model.code)
                entries.push_back({{"form_name", entry.form_name},
                                   {"caption", entry.caption},
                                   {"choice_name", entry.choice_name},
                                   {"shortcut", entry.shortcut},
                                   {"ps_variant", entry.ps_variant}});
        // The identification character is turned into a one-character string, so the JSON holds
        // text rather than its character code.
        models.push_back({{"code", model.code},
                          {"name", model.name},
                          {"identification", std::string(1, model.identification)},
                          {"phones", model.phones},
                          {"inputs", model.inputs},
                          {"outputs", model.outputs},
                          {"transfer", transfer_name(model.transfer)},
                          {"packed_length", packed_lengths(model)},
                          {"packed_blocks", packed_blocks(model)},
                          {"menu_entries", entries}});
    }
    return models;
}

void print_models()
{
    std::cout << "code  name         id  phones  inputs  outputs  transfer  packed\n";
    for (const ModelInfo& model : model_table()) {
        // The field widths line up with the header printed just above. Each name is made into a
        // std::string so that %s gets null-terminated text.
        std::printf("%-5d %-12s %-3c %-7d %-7d %-8d %-9s %s\n", model.code, std::string(model.name).c_str(),
                    model.identification, model.phones, model.inputs, model.outputs,
                    transfer_name(model.transfer).c_str(), packed_lengths(model).c_str());
        std::string blocks;
        for (const auto& name : packed_blocks(model))
            blocks += (blocks.empty() ? "" : " ") + name;
        std::cout << "      to the module: " << blocks << '\n';
    }
    std::cout << "\nmenu entry     caption             choice box          key  code  PS\n";
    for (const MenuEntry& entry : menu_entries())
        std::printf("%-14s %-19s %-19s %-4s %-5d %d\n", std::string(entry.form_name).c_str(),
                    ("\"" + std::string(entry.caption) + "\"").c_str(), std::string(entry.choice_name).c_str(),
                    std::string(entry.shortcut).c_str(), entry.code, entry.ps_variant ? 1 : 0);
    std::cout << std::flush;
}

const CommandRegistration registration{40, [](CLI::App& app, Context& context) {
    // The flag's storage is held by a shared pointer, so it outlives this registration lambda and
    // stays reachable from the callback's copy.
    auto json = std::make_shared<bool>(false);
    auto* command = app.add_subcommand("models", "List the module models, their menu entries and what each "
                                                 "sends to the module");
    command->add_flag("--json", *json, "Print as JSON");
    command->callback([&context, json] {
        if (*json)
            std::cout << models_json().dump(2) << '\n';
        else
            print_models();
        context.exit_code = kSuccess;
    });
}};

}  // namespace

}  // namespace lumtar::cli
