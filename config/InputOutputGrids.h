#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/EditorLists.h"

namespace lumtar {

class ConfigImage;

// The extended input and output records of models 2-6 as the editor grids show them, and back.
// A window moves these values into its cells and out again; the rules live here. Texts are
// code-page bytes. Inputs and outputs count from 0.

// One row of the input grid with its rows of the SMS and call mask grids.
struct InputRow {
    std::string polarity;  // text of the full polarity list, kUnknownText for an unknown index
    std::string type;
    int response_ms = 0;
    std::string violation;  // plain texts
    std::string restore;
    bool flash = false;
    int lock_minutes = 0;
    std::string voice_codes;  // as the cell shows them: "1,2,m"
    bool night = false;       // a column of model 5 only
    std::vector<bool> sms_phones;   // 8 columns, 30 for model 4
    std::vector<bool> call_phones;
    bool operator==(const InputRow&) const = default;
};

// One column of an output grid with its rows of the control mask, CLIP mask and event lists.
struct OutputColumn {
    std::string polarity;
    std::string operation;
    int time_s = 0;
    std::string sms_on;
    std::string sms_off;
    bool code_required = false;
    std::string dtmf_on;  // rows of model 3 only
    std::string dtmf_off;
    std::vector<bool> control;  // I1-I8, then O1-O4 (O5-O8 for the outputs 5-8 grid)
    int control_function = 0;   // position in the control-function list
    std::vector<bool> clip_phones;  // phones 1-8
    bool clip_all = false;
    bool clip_list = false;  // "List 1-30", model 4 only
    std::vector<bool> events;  // the model's output check list
    bool operator==(const OutputColumn&) const = default;
};

// Inputs the grid shows (the extended input count, within the model's records) and outputs of
// the output grids (4, or 8 for model 5).
int input_grid_inputs(const ConfigImage& image);
int output_grid_outputs(const ConfigImage& image);

InputRow spread_input(const ConfigImage& image, const EditorTexts& texts, int input);
// Unknown polarity and type texts store kUnknownIndex; messages are cut to 20 characters into
// their plain-text slots (finish_gather packs them); the masks go into the 30-phone masks for
// model 4, the mask bytes otherwise. Bytes the grid has no cell for stay as they are.
void gather_input(ConfigImage& image, const EditorTexts& texts, int input, const InputRow& row);

// Every field of the output record is written, the DTMF codes cleared for models without them;
// the bytes no editor writes (offsets 0 and 64-65) are carried unchanged.
OutputColumn spread_output(const ConfigImage& image, const EditorTexts& texts, int output);
void gather_output(ConfigImage& image, const EditorTexts& texts, int output, const OutputColumn& column);

std::vector<InputRow> spread_inputs(const ConfigImage& image, const EditorTexts& texts);
void gather_inputs(ConfigImage& image, const EditorTexts& texts, std::span<const InputRow> rows);
std::vector<OutputColumn> spread_outputs(const ConfigImage& image, const EditorTexts& texts);
void gather_outputs(ConfigImage& image, const EditorTexts& texts, std::span<const OutputColumn> columns);

}  // namespace lumtar
