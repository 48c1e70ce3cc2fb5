/*
 * Turns a model's table entry into a ModelLayout, the data the window uses to show, size and fill
 * its pages. Basic-I/O models get fixed input and output pages whose lists and labels depend on
 * whether the model is limited. Other models get the grid pages, sized from the model's flags, the
 * PS variant and the extended input count. Both paths then set the event row count. Also hands out
 * the fixed pick lists as spans and builds a model's output event list by appending the DTMF and
 * timer entries to one of the two base lists.
 */
#include "config/ModelLayout.h"

#include "config/ConfigImage.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"

namespace lumtar {

namespace {

// Shared as the last entry of both polarity lists and of the basic polarities built below.
constexpr ListItem kOff{ids::kOff, {}};
constexpr ListItem kInputPolarities[] = {{-1, "NO"}, {-1, "NC"}, {-1, "EOL"}, {-1, "2EOL/NC"}, {-1, "2EOL/NO"}, kOff};
constexpr ListItem kShortInputPolarities[] = {{-1, "NO"}, {-1, "NC"}, kOff};
constexpr ListItem kInputTypes[] = {{ids::kInfo, {}},          {ids::kInput24H, {}},      {ids::kInputInstant, {}},
                                   {ids::kInputArmDisarm, {}}, {ids::kInputDelayed, {}},  {ids::kInputCounting, {}},
                                   {ids::kInputInteriorDelayed, {}}};
// Zero-based position of the counting type in kInputTypes: taking the first 5 entries stops just
// before it, and taking the first 6 includes it but leaves out interior delayed.
constexpr std::size_t kCountingType = 5;

constexpr ListItem kOutputEvents[] = {{-1, "Sms"},
                                      {-1, "CLIP"},
                                      {ids::kAlarm, {}},
                                      {ids::kArmed, {}},
                                      {ids::kEntryTime, {}},
                                      {ids::kExitTime, {}},
                                      {ids::kSwitchingPulse, {}},
                                      {ids::kInputOutputViolation, {}},
                                      {ids::kFailure, {}},
                                      {ids::kAcSupplyLost, {}},
                                      {ids::kTamper, {}}};
constexpr ListItem kShortOutputEvents[] = {{-1, "Sms"}, {-1, "CLIP"}, {ids::kFailure, {}}, {ids::kAcSupplyLost, {}}};
// The first six entries: Sms, CLIP, alarm, armed, entry time and exit time.
constexpr std::size_t kBasicOutputEvents = 6;  // up to the exit time
constexpr ListItem kDtmfEvent{-1, "DTMF"};
constexpr ListItem kTimerEvents[] = {{-1, "Timer 1"}, {-1, "Timer 2"}, {-1, "Timer 3"}, {-1, "Timer 4"}};

// Covers all fifteen ControlGroup values, in a different order from the enum.
std::vector<ControlGroup> model0_disabled_controls()
{
    using enum ControlGroup;
    return {TestSchedule,        Clock,           ClockCorrection, IncomingCalls, InputResponseTimes,
            ViolationCounter,    CounterResetTime, FailureMessageLimit, SmsWaitTime, SetPinCommand,
            SetClockCommand,     SerialPortSms,   LiveSms,         NoPinOption,   EventLogCommands};
}

void basic_layout(const ModelInfo& model, ModelLayout& layout)
{
    layout.basic_inputs_page = true;
    layout.basic_outputs_page = true;
    layout.phone_rows = model.phones;
    // A limited model gets a PIN mask one digit shorter.
    layout.pin_mask = model.limited ? "9999;1;_" : "99999;1;_";
    if (model.limited) {
        // Limited models offer NO, NC and off. The others offer NO, NC, EOL and off, which leaves
        // out both 2EOL variants of the full list.
        layout.basic_polarities = {kShortInputPolarities[0], kShortInputPolarities[1], kShortInputPolarities[2]};
        layout.basic_types.assign(std::begin(kInputTypes), std::begin(kInputTypes) + kCountingType);
        layout.incoming_call_phones = 4;
        layout.disabled_controls = model0_disabled_controls();
        layout.status_output_labels = {"OUT4 (+)", "OUT1 (-)", "OUT2 (-)"};
        // The caption text and the first label follow the same variant, so the two stay in step.
        layout.status_output_caption_ids = ids::kOutputOut4;
    } else {
        layout.basic_polarities = {kInputPolarities[0], kInputPolarities[1], kInputPolarities[2], kOff};
        layout.basic_types.assign(std::begin(kInputTypes), std::begin(kInputTypes) + kCountingType + 1);
        // Of the basic models, only those that are not limited get the events page.
        layout.events_page = true;
        layout.status_output_labels = {"OUT1 (+)", "OUT2 (-)", "OUT3 (-)"};
        layout.status_output_caption_ids = ids::kOutputOut1;
    }
}

void extended_layout(const ModelInfo& model, bool ps_variant, int input_count, ModelLayout& layout)
{
    layout.extended_inputs_page = true;
    layout.output_grid_page = true;
    layout.outputs_5_8_page = model.outputs_5_8;
    layout.events_page = true;
    layout.communication_options = true;
    layout.tamper_mains_group = ps_variant;
    layout.gateway_page = model.gateway;
    layout.options2_page = model.accessory_blocks;
    layout.notify_repeat_control = model.phone_masks_30;
    layout.phone_rows = model.phones;
    layout.mask_phone_columns = model.phones;
    layout.clip_list_column = model.phone_masks_30;
    layout.input_grid_rows = input_count;
    layout.input_grid_columns = model.accessory_blocks ? 10 : 9;  // the night column
    // The two extra output rows appear only for models with DTMF codes.
    layout.output_grid_rows = model.dtmf_codes ? 9 : 7;
    layout.pin_mask = "99999;1;_";
    // One model flag switches all four editors, so they are either all available or all off.
    const bool reduced = model.reduced_editors;
    layout.input_types_editable = !reduced;
    layout.input_option_groups = !reduced;
    layout.entry_exit_times = !reduced;
    layout.control_mask_grid = !reduced;
    // Built from model.code, the code model_info resolved, so an unknown code gets the same event
    // list as the model it falls back to.
    layout.output_events = model_output_events(model.code);
}

}  // namespace

// The PS variant and the input count are used only on the extended path; a basic model ignores
// them.
ModelLayout model_layout(int code, bool ps_variant, int extended_input_count)
{
    const ModelInfo& model = model_info(code);
    ModelLayout layout;
    if (model.basic_io)
        basic_layout(model, layout);
    else
        extended_layout(model, ps_variant, extended_input_count, layout);
    // Set after either path, so both kinds of model get their row count from the record form.
    layout.event_rows = model.event_records == EventRecordForm::Long ? 1000 : 90;
    return layout;
}

ModelLayout model_layout(const ConfigImage& image)
{
    return model_layout(image.model_code(), image.ps_variant(), image.extended_input_count());
}

std::span<const ListItem> input_polarity_list()
{
    return kInputPolarities;
}

std::span<const ListItem> short_input_polarity_list()
{
    return kShortInputPolarities;
}

std::span<const ListItem> input_type_list()
{
    return kInputTypes;
}

std::span<const ListItem> output_event_list()
{
    return kOutputEvents;
}

std::span<const ListItem> short_output_event_list()
{
    return kShortOutputEvents;
}

std::span<const ListItem> basic_output_event_list()
{
    // Truncates the full list to its first six entries, so it stays in step with kOutputEvents.
    return std::span<const ListItem>(kOutputEvents).first(kBasicOutputEvents);
}

// Order: base list, then DTMF, then the four timers. A model with reduced editors and accessory
// blocks gets 4 + 4 = 8 entries; a full-list model with DTMF codes gets 11 + 1 = 12.
std::vector<ListItem> model_output_events(int code)
{
    const ModelInfo& model = model_info(code);
    std::vector<ListItem> events;
    if (model.reduced_editors)
        events.assign(std::begin(kShortOutputEvents), std::end(kShortOutputEvents));
    else
        events.assign(std::begin(kOutputEvents), std::end(kOutputEvents));
    if (model.dtmf_codes)
        events.push_back(kDtmfEvent);
    if (model.accessory_blocks)
        events.insert(events.end(), std::begin(kTimerEvents), std::end(kTimerEvents));
    return events;
}

bool short_polarity_row(int code, int row)
{
    // Rows 7 and 8 always get the short list, and a model with reduced editors gets it on every
    // row.
    return model_info(code).reduced_editors || row == 7 || row == 8;
}

}  // namespace lumtar
