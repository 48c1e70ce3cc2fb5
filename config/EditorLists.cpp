/*
 * Supplies the choice lists of the input, output and control-mask editors and turns list cells
 * into stored indexes and back. List texts come from the catalogue through a CatalogueText
 * callback or from fixed literals. Values outside a list are represented by kUnknownIndex and
 * kUnknownText.
 */
#include "config/EditorLists.h"

#include <algorithm>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr std::string_view kOutputPolarities[] = {"NO", "NC"};
constexpr std::string_view kOutputOperations[] = {"MONO", "BI"};
constexpr int kControlFunctions[] = {ids::kAnd, ids::kOr, ids::kNoneOf, ids::kOneOf};

// Copies the fixed literals into owned strings, unchanged in every language.
std::vector<std::string> fixed_texts(std::span<const std::string_view> list)
{
    return {list.begin(), list.end()};
}

// Looks up each catalogue key in turn, keeping the order of keys.
std::vector<std::string> catalogue_texts(std::span<const int> keys, const CatalogueText& text_of)
{
    std::vector<std::string> texts;
    for (const int key : keys)
        texts.push_back(text_of(key));
    return texts;
}

}  // namespace

std::span<const std::string_view> output_polarity_list()
{
    return kOutputPolarities;
}

std::span<const std::string_view> output_operation_list()
{
    return kOutputOperations;
}

std::span<const int> control_function_list()
{
    return kControlFunctions;
}

// The row is passed on as given, so it counts from 1.
std::span<const ListItem> input_polarity_choices(int code, int row)
{
    return short_polarity_row(code, row) ? short_input_polarity_list() : input_polarity_list();
}

// An item with a non-negative ids is translated through text_of; otherwise its literal is used as
// it stands.
std::vector<std::string> list_texts(std::span<const ListItem> list, const CatalogueText& text_of)
{
    std::vector<std::string> texts;
    for (const ListItem& item : list)
        texts.push_back(item.ids >= 0 ? text_of(item.ids) : std::string(item.literal));
    return texts;
}

EditorTexts editor_texts(int code, const CatalogueText& text_of)
{
    const ModelLayout layout = model_layout(code, false, 0);
    return {
        .input_polarities = list_texts(input_polarity_list(), text_of),
        .short_input_polarities = list_texts(short_input_polarity_list(), text_of),
        .input_types = list_texts(input_type_list(), text_of),
        .output_polarities = fixed_texts(kOutputPolarities),
        .output_operations = fixed_texts(kOutputOperations),
        .output_events = list_texts(model_output_events(code), text_of),
        .control_functions = catalogue_texts(kControlFunctions, text_of),
        .basic_polarities = list_texts(layout.basic_polarities, text_of),
        .basic_types = list_texts(layout.basic_types, text_of),
        .expander_polarities = list_texts(short_input_polarity_list(), text_of),
        .basic_output_events = list_texts(basic_output_event_list(), text_of),
    };
}

// A match at position 255 or beyond also yields kUnknownIndex, so a real position never equals the
// marker.
std::uint8_t index_of_text(std::span<const std::string> list, std::string_view text)
{
    const auto found = std::ranges::find(list, text);
    if (found == list.end() || found - list.begin() >= kUnknownIndex)
        return kUnknownIndex;
    return static_cast<std::uint8_t>(found - list.begin());
}

std::string text_of_index(std::span<const std::string> list, std::uint32_t index)
{
    return index < list.size() ? list[index] : std::string(kUnknownText);
}

std::uint8_t gathered_index(std::span<const std::string> list, std::string_view text, std::uint32_t stored)
{
    if (text == kUnknownText && stored >= list.size() && stored <= 0xFF)
        return static_cast<std::uint8_t>(stored);
    return index_of_text(list, text);
}

}  // namespace lumtar
