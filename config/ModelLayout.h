#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace lumtar {

class ConfigImage;

// An entry of a pick list: a catalogue text (ids >= 0) or a fixed text.
struct ListItem {
    int ids = -1;
    std::string_view literal;
    bool operator==(const ListItem&) const = default;
};

// Controls that model 0 disables and the other models enable again.
enum class ControlGroup {
    TestSchedule,
    Clock,
    IncomingCalls,
    InputResponseTimes,
    ViolationCounter,
    CounterResetTime,
    FailureMessageLimit,
    ClockCorrection,
    SmsWaitTime,
    SetPinCommand,
    SetClockCommand,
    SerialPortSms,
    LiveSms,
    NoPinOption,
    EventLogCommands,
};

// The page layout of a model, as data: the window shows, hides, sizes and fills its controls
// from this and holds no model conditions of its own.
struct ModelLayout {
    // Pages and groups.
    bool basic_inputs_page = false;     // inputs 1-4 with fixed controls
    bool extended_inputs_page = false;  // the extended input grid
    bool basic_outputs_page = false;
    bool output_grid_page = false;
    bool outputs_5_8_page = false;
    bool events_page = false;
    bool communication_options = false;  // modem password and access
    bool tamper_mains_group = false;
    bool gateway_page = false;
    bool options2_page = false;
    bool notify_repeat_control = false;

    // Grids.
    int phone_rows = 4;
    int mask_phone_columns = 0;  // SMS and call mask grids; 0 when the model has none
    bool clip_list_column = false;  // "List 1-30" in the CLIP mask grid
    int input_grid_rows = 0;        // inputs below the header row
    int input_grid_columns = 0;     // 9, or 10 with the night column
    int output_grid_rows = 0;       // 9 with the DTMF rows, else 7
    bool input_types_editable = true;
    bool input_option_groups = true;
    bool entry_exit_times = true;
    bool control_mask_grid = true;
    int event_rows = 90;  // events grid rows below the header: 90 (short records) or 1000

    // Lists and masks.
    std::string_view pin_mask;              // input mask of the SIM PIN edit
    std::vector<ListItem> basic_polarities;  // inputs 1-4
    std::vector<ListItem> basic_types;       // inputs 1-4
    std::vector<ListItem> output_events;     // the output check lists
    int incoming_call_phones = 8;            // the incoming-call control variant: 4 or 8 phones

    // Controls disabled (model 0); the others enable them.
    std::vector<ControlGroup> disabled_controls;

    // Output labels of the status page (models 0 and 1): three labels and the caption's text.
    std::vector<std::string_view> status_output_labels;
    int status_output_caption_ids = -1;
};

// The layout of a model code (0-6; others as 0) with its PS variant byte and the current
// extended input count.
ModelLayout model_layout(int code, bool ps_variant, int extended_input_count);
ModelLayout model_layout(const ConfigImage& image);

// Pick lists of the extended input grid.
std::span<const ListItem> input_polarity_list();        // NO, NC, EOL, 2EOL/NC, 2EOL/NO, off
std::span<const ListItem> short_input_polarity_list();  // NO, NC, off
std::span<const ListItem> input_type_list();
// Events of the output check lists before the model's additions (DTMF, timers); the short list
// is that of the models with reduced editors.
std::span<const ListItem> output_event_list();
std::span<const ListItem> short_output_event_list();
// The switching sources of the basic outputs 1-3 of models 0 and 1, bit by bit: SMS, CLIP
// (output 1 only), alarm, armed, entry time, exit time.
std::span<const ListItem> basic_output_event_list();
// The output check list of a model: one of the two above, then "DTMF" (model 3) or "Timer 1" to
// "Timer 4" (model 5).
std::vector<ListItem> model_output_events(int code);
// Rows (from 1) whose polarity cell offers only the short list: 7 and 8, every row for model 6.
bool short_polarity_row(int code, int row);

}  // namespace lumtar
