#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/EditorLists.h"

namespace lumtar {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the catalogue: a key shows as "#" and its number, so the tests see which key a
// list entry names.
std::string key_text(int ids)
{
    return "#" + std::to_string(ids);
}

// The eleven events that models 2 and 4 offer; models 3 and 5 append to this list, and model 6
// gets the four-entry kShortEvents instead.
const Texts kFullEvents{"Sms", "CLIP", "#257", "#263", "#297", "#299", "#300", "#301", "#291", "#293", "#304"};
const Texts kShortEvents{"Sms", "CLIP", "#291", "#293"};

// Takes the list by value, so each call appends to its own copy and kFullEvents stays unchanged.
Texts plus(Texts list, const Texts& extra)
{
    list.insert(list.end(), extra.begin(), extra.end());
    return list;
}

TEST(EditorLists, ListsEveryModelShares)
{
    // Covers codes 2 to 6 inclusive; each expectation is tagged with the code so a failure names
    // the model.
    for (int code = 2; code <= 6; ++code) {
        const EditorTexts texts = editor_texts(code, key_text);
        EXPECT_EQ(texts.input_polarities, (Texts{"NO", "NC", "EOL", "2EOL/NC", "2EOL/NO", "#181"})) << code;
        EXPECT_EQ(texts.short_input_polarities, (Texts{"NO", "NC", "#181"})) << code;
        EXPECT_EQ(texts.input_types, (Texts{"#124", "#343", "#344", "#345", "#346", "#2", "#348"})) << code;
        EXPECT_EQ(texts.output_polarities, (Texts{"NO", "NC"})) << code;
        EXPECT_EQ(texts.output_operations, (Texts{"MONO", "BI"})) << code;
        EXPECT_EQ(texts.control_functions, (Texts{"#325", "#333", "#334", "#335"})) << code;
    }
    EXPECT_EQ(control_function_list().size(), 4u);
    EXPECT_EQ(output_polarity_list()[1], "NC");
    EXPECT_EQ(output_operation_list()[0], "MONO");
}

TEST(EditorLists, OutputEventsPerModel)
{
    struct Case {
        int code;
        Texts events;
    };
    const Case cases[] = {
        {2, kFullEvents},
        {3, plus(kFullEvents, {"DTMF"})},
        {4, kFullEvents},
        {5, plus(kFullEvents, {"Timer 1", "Timer 2", "Timer 3", "Timer 4"})},
        {6, kShortEvents},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor_texts(c.code, key_text).output_events, c.events) << "model " << c.code;
}

TEST(EditorLists, PolarityChoicesOfAnInputRow)
{
    struct Case {
        int code;
        int row;
        bool short_list;
    };
    // A row gets either the three-entry list (NO, NC, off) or the six-entry one: on codes 2, 3 and
    // 5 rows 7 and 8 are short, code 5 row 12 is full, and code 6 is short from row 1.
    const Case cases[] = {
        {2, 1, false}, {2, 6, false}, {2, 7, true}, {2, 8, true}, {3, 7, true},
        {4, 1, false}, {5, 8, true},  {5, 12, false}, {6, 1, true}, {6, 6, true},
    };
    for (const auto& c : cases) {
        const auto choices = input_polarity_choices(c.code, c.row);
        EXPECT_EQ(choices.size(), c.short_list ? 3u : 6u) << "model " << c.code << " row " << c.row;
    }
}

TEST(EditorLists, TextToIndexAndBack)
{
    const EditorTexts texts = editor_texts(2, key_text);
    struct Case {
        const Texts* list;
        std::string text;
        std::uint8_t index;
    };
    const Case cases[] = {
        {&texts.input_polarities, "NO", 0},
        {&texts.input_polarities, "2EOL/NO", 4},
        {&texts.input_polarities, "#181", 5},  // "off" of a short-list row is stored by the full list
        {&texts.input_polarities, "no", kUnknownIndex},
        {&texts.input_polarities, "", kUnknownIndex},
        {&texts.input_polarities, "????", kUnknownIndex},
        {&texts.input_types, "#348", 6},
        {&texts.input_types, "#181", kUnknownIndex},
        {&texts.output_operations, "BI", 1},
        {&texts.output_operations, "NC", kUnknownIndex},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index_of_text(*c.list, c.text), c.index) << c.text;
        // Only known entries make the round trip; kUnknownIndex is never turned back into text
        // here.
        if (c.index != kUnknownIndex) {
            EXPECT_EQ(text_of_index(*c.list, c.index), c.text);
        }
    }
}

TEST(EditorLists, UnknownIndexShowsQuestionMarks)
{
    const EditorTexts texts = editor_texts(6, key_text);
    struct Case {
        const Texts* list;
        std::uint32_t index;
    };
    // Each index is at or past its list's end, e.g. 6 for the six polarities and 4 for model 6's
    // four events; the wide index type lets 255 and 90 through unchanged.
    const Case cases[] = {
        {&texts.input_polarities, 6}, {&texts.input_polarities, 255}, {&texts.input_types, 7},
        {&texts.output_polarities, 2}, {&texts.output_operations, 90}, {&texts.output_events, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_of_index(*c.list, c.index), "????") << c.index;
    EXPECT_EQ(text_of_index(texts.input_polarities, 5), "#181");
    EXPECT_EQ(text_of_index(texts.input_types, 6), "#348");
}

}  // namespace
}  // namespace lumtar
