#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ModelLayout.h"

namespace lumtar {

// What a list cell stores for a text that is not in its list, and shows for an index that is not.
inline constexpr std::uint8_t kUnknownIndex = 255;
inline constexpr std::string_view kUnknownText = "????";

// Lists of the output grid and the control mask grid that ModelLayout does not keep.
std::span<const std::string_view> output_polarity_list();   // NO, NC
std::span<const std::string_view> output_operation_list();  // MONO, BI
std::span<const int> control_function_list();               // catalogue keys: and, or, none of, one of

// The polarity list a cell of the input grid offers: the short one for rows 7 and 8 (every row
// of model 6), the full one otherwise. Rows count from 1. What is stored is always a position
// in the full list, and the short list's "off" is not at the same position there, so cells are
// looked up through EditorTexts::input_polarities.
std::span<const ListItem> input_polarity_choices(int code, int row);

// Turns a catalogue key into the text of the active language.
using CatalogueText = std::function<std::string(int ids)>;

// The lists of the input and output editors of one model as the cells show them, built once from
// the catalogue and the fixed texts; made again when the language changes.
struct EditorTexts {
    std::vector<std::string> input_polarities;
    std::vector<std::string> short_input_polarities;
    std::vector<std::string> input_types;
    std::vector<std::string> output_polarities;
    std::vector<std::string> output_operations;
    std::vector<std::string> output_events;  // the model's check list
    std::vector<std::string> control_functions;
    // Inputs 1-4 and the expander inputs 5-8 of models 0 and 1.
    std::vector<std::string> basic_polarities;
    std::vector<std::string> basic_types;
    std::vector<std::string> expander_polarities;
    std::vector<std::string> basic_output_events;  // the switching sources of outputs 1-3
};

std::vector<std::string> list_texts(std::span<const ListItem> list, const CatalogueText& text_of);
EditorTexts editor_texts(int code, const CatalogueText& text_of);

// Position of a cell's text in its list; kUnknownIndex when it is not there.
std::uint8_t index_of_text(std::span<const std::string> list, std::string_view text);
// Text of a stored index; kUnknownText when the list has no such entry.
std::string text_of_index(std::span<const std::string> list, std::uint32_t index);
// What a gather stores for a list cell: its position in the list, kUnknownIndex for a text that
// is not there. A cell still showing kUnknownText for an unknown stored value keeps that value,
// so that a module byte the program does not know survives a round through the editors.
std::uint8_t gathered_index(std::span<const std::string> list, std::string_view text, std::uint32_t stored);

}  // namespace lumtar
