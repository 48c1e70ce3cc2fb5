#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Message.h"
#include "status/IdleStatus.h"

namespace lumtar {

struct CameraStatus;
struct GsmStatus;
struct KeypadRecord;
struct PowerSupplyDescriptor;
struct PowerSupplyStatus;
struct SessionInfo;

// What the live views show, as texts and colours: the window and the command line both show
// these, so that a terminal reads like the "Online" page.

// Rows of the `online` grid.
enum class OnlineRow { Status, Net, Signal, Supply, Mains, Phone, Dtmf, Gprs, Temperature };
inline constexpr int kOnlineRowCount = 9;

struct RowText {
    OnlineRow row;
    Message text;
    bool operator==(const RowText&) const = default;
};

// The rows an answered idle poll sets (supply, mains, phone, DTMF); the others stay.
std::vector<RowText> online_rows(const IdleStatus& status);
// The rows the GSM status sets (status, net, signal, and on model 5 GPRS and temperature).
// The operator's name is in the module's code page.
std::vector<RowText> online_rows(const GsmStatus& status);

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};
// Lamp::Unchanged has no colour; it gives black.
Rgb lamp_rgb(Lamp lamp);

// Input lamps 9..12 belong to the keypad displays: drawn only while the display is fitted.
bool input_lamp_drawn(const IdleStatus& status, const SessionInfo& session, int index);

// A label or lamp of the power-supply page, by its object name: a new text, a colour (the fill
// of a lamp, the font of a label), or both.
struct UnitField {
    std::string_view name;
    Message text;         // empty: the text stays
    Lamp colour = Lamp::Unchanged;
    bool operator==(const UnitField&) const = default;
};
// What one message of the power-supply unit changes on its page; the unit's descriptor says
// whether the unit is connected and reports its channel modes.
std::vector<UnitField> power_supply_fields(const PowerSupplyStatus& status, const PowerSupplyDescriptor& unit);

// The camera module: its own state and the `mms_status` cells (rows CH1..CH4, columns vision
// and motion); blank cells while the unit is absent.
struct CameraView {
    Message unit;
    std::array<std::array<Message, 2>, 4> cells;
};
CameraView camera_view(const CameraStatus& status);

// One keypad display's column of `lcdonline`: row 1 and rows 4..8 (emptied while it does not
// answer). Rows 2 and 3 come from the session's descriptors.
struct KeypadColumn {
    Message communication;
    std::array<Message, 5> values;  // I1, I2, Uin, tamper, temperature
};
KeypadColumn keypad_column(const KeypadRecord& record);

}  // namespace lumtar
