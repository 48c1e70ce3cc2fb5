/*
 * Turns decoded status messages into what the live views show: row texts for the online grid, lamp
 * colours, field updates for the power-supply page, and the camera and keypad cells. Each function
 * takes a decoded status and returns plain values (Message, Lamp, Rgb) without touching a window.
 * The window and the command line therefore render the same result. Parts a model does not send
 * produce no row or field, so the view keeps what it had.
 */
#include "status/OnlineView.h"

#include <string>

#include "base/MessageKeys.h"
#include "base/SessionInfo.h"
#include "config/CodePage.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusText.h"

namespace lumtar {

namespace {

// The temperature row without a sensor looks this key up; the catalogue has no text for it, so
// the row is emptied.
constexpr int kNoSensorKey = 317;

// Index 8 is input lamp 9, the first lamp that belongs to a keypad display.
constexpr int kKeypadLampsFrom = 8;

struct LampColour {
    Lamp lamp;
    Rgb rgb;
};
// Lamp::Unchanged has no entry here, so lamp_rgb falls through to black for it.
constexpr LampColour kLampColours[] = {
    {Lamp::Green, {0, 128, 0}},   {Lamp::Red, {255, 0, 0}},  {Lamp::Yellow, {255, 255, 0}},
    {Lamp::Lime, {0, 255, 0}},    {Lamp::Blue, {0, 0, 255}},
};

// The failure lamps of the power-supply page, by failure bit.
constexpr std::string_view kFailureLamps[] = {"fail_noac",  "fail_achi",   "fail_low1",   "fail_low2",
                                              "fail_outhi", "fail_akulow", "fail_akufail"};

struct RemoteLamp {
    std::string_view name;
    std::uint8_t bit;
    Lamp clear;
};
// A set bit in the remote byte lights the lamp red; a clear bit gives the lamp's own colour from
// this table.
constexpr RemoteLamp kRemoteLamps[] = {
    {"pilotA", 0x80, Lamp::Blue}, {"pilotB", 0x40, Lamp::Blue}, {"bateria", 0x20, Lamp::Lime}};

Message on_off(bool on)
{
    return Message::text(on ? "on" : "off");
}

Message active(bool on)
{
    return Message::key(on ? ids::kActive : ids::kMissing);
}

}  // namespace

std::vector<RowText> online_rows(const IdleStatus& status)
{
    std::vector<RowText> rows;
    // Only the optional parts the model sent produce rows. A model with a supply byte but no phone
    // bytes yields at most Supply and Mains.
    if (status.supply)
        rows.push_back({OnlineRow::Supply, Message::text(supply_voltage_text(*status.supply))});
    // When mains_text gives nothing for a value, no Mains row is added and the row keeps its text.
    if (status.mains)
        if (std::optional<Message> mains = mains_text(*status.mains))
            rows.push_back({OnlineRow::Mains, *mains});
    if (status.off_hook)
        rows.push_back({OnlineRow::Phone, Message::key(*status.off_hook ? ids::kOffHook : ids::kOnHook)});
    // A DTMF byte of 0 empties the row; any other byte is shown as that single character.
    if (status.dtmf)
        rows.push_back({OnlineRow::Dtmf, Message::text(*status.dtmf ? std::string(1, static_cast<char>(*status.dtmf)) : "")});
    return rows;
}

std::vector<RowText> online_rows(const GsmStatus& status)
{
    std::vector<RowText> rows;
    rows.push_back({OnlineRow::Status, Message::key(status.logged_in ? ids::kLogged : ids::kNotLogged)});
    // The name is converted from the module's code page to UTF-8. When the phone echoed the query
    // instead, the row shows the missing text.
    rows.push_back({OnlineRow::Net, status.operator_name
                                        ? Message::text(CodePage::standard().to_utf8(*status.operator_name))
                                        : Message::key(ids::kMissing)});
    // The signal is already 0 whenever the phone is not logged in.
    rows.push_back({OnlineRow::Signal, Message::text(std::to_string(status.signal))});
    if (status.extended) {
        rows.push_back({OnlineRow::Gprs, active(status.gprs)});
        // has_temperature also needs the value to differ from kNoSensor; otherwise the key below
        // empties the row.
        rows.push_back({OnlineRow::Temperature, status.has_temperature()
                                                    ? Message::text(std::to_string(status.temperature))
                                                    : Message::key(kNoSensorKey)});
    }
    return rows;
}

Rgb lamp_rgb(Lamp lamp)
{
    for (const auto& [which, rgb] : kLampColours)
        if (which == lamp)
            return rgb;
    return {0, 0, 0};
}

bool input_lamp_drawn(const IdleStatus& status, const SessionInfo& session, int index)
{
    if (index < 0 || index >= status.input_count)
        return false;
    if (index < kKeypadLampsFrom)
        return true;
    // Lamps 9 and 10 belong to keypad display 1, lamps 11 and 12 to keypad display 2.
    return session.extensions[1 + (index - kKeypadLampsFrom) / 2].present();
}

std::vector<UnitField> power_supply_fields(const PowerSupplyStatus& status, const PowerSupplyDescriptor& unit)
{
    std::vector<UnitField> fields;
    if (status.present()) {
        fields.push_back({"aku_off", Message::key(status.battery_off() ? ids::kOff : ids::kOn)});
        fields.push_back({"test_aku", Message::key(status.battery_test_off() ? ids::kOutputOff : ids::kOutputOn)});
        // The P1 and P2 outputs are shown only when the descriptor says the channel modes are
        // valid and the unit is connected.
        if (unit.channel_modes_valid() && unit.connected()) {
            fields.push_back({"P1", on_off(status.output1_on())});
            fields.push_back({"P2", on_off(status.output2_on())});
        }
        if (unit.connected()) {
            fields.push_back({"ac_time", Message::text(std::string(status.ac_time()))});
            for (int bit = 0; bit < static_cast<int>(std::size(kFailureLamps)); ++bit)
                fields.push_back({kFailureLamps[bit], {}, status.failure(bit) ? Lamp::Red : Lamp::Lime});
        }
        for (const RemoteLamp& lamp : kRemoteLamps)
            fields.push_back({lamp.name, {}, (status.remote() & lamp.bit) ? Lamp::Red : lamp.clear});
        const int pilot = status.user_pilot();
        // A user pilot of 0 shows two spaces, which blanks the label.
        fields.push_back({"userpilot", Message::text(pilot != 0 ? std::to_string(pilot) : "  ")});
    }
    // Link::Unchanged adds no field, so the connection label keeps its text while the misses stay
    // below the monitor's threshold.
    if (status.link == PowerSupplyStatus::Link::Active)
        fields.push_back({"dunar_connect", Message::key(ids::kActive), Lamp::Blue});
    else if (status.link == PowerSupplyStatus::Link::Missing)
        fields.push_back({"dunar_connect", Message::key(ids::kMissing), Lamp::Red});
    return fields;
}

CameraView camera_view(const CameraStatus& status)
{
    CameraView view;
    view.unit = active(status.present());
    // For an absent unit the cells keep their default Messages, which are the blank cells.
    if (!status.present())
        return view;
    for (int channel = 1; channel <= 4; ++channel)
        view.cells[channel - 1] = {active(status.vision_active(channel)), active(status.motion_active(channel))};
    return view;
}

KeypadColumn keypad_column(const KeypadRecord& record)
{
    KeypadColumn column;
    column.communication = active(record.answered);
    // A display that does not answer keeps default values, so rows 4..8 of its column are emptied.
    if (!record.answered)
        return column;
    column.values = {keypad_loop_text(record.loop1_ohms), keypad_loop_text(record.loop2_ohms),
                     Message::text(keypad_voltage_text(record.supply_centivolts)),
                     Message::key(record.tamper_open ? ids::kOpened : ids::kClosed),
                     Message::text(std::to_string(record.temperature))};
    return column;
}

}  // namespace lumtar
