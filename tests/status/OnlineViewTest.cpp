/*
 * Checks the texts and colours of the online view. online_rows turns decoded idle and GSM statuses
 * into row texts, rendered here through the English catalogue. The lamp, power supply, camera and
 * keypad builders turn raw status bytes into lamps, named fields and cells. Rows a model lacks are
 * left out of the list, which row_text reports as "-". The power supply tests run one monitor
 * across polls, so its miss count carries from one poll to the next.
 */
#include <gtest/gtest.h>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "base/SessionInfo.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/KeypadStatus.h"
#include "status/OnlineView.h"
#include "status/PowerSupplyStatus.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The text a row gets, as the English catalogue shows it; "-" when the row is left alone.
std::string row_text(const std::vector<RowText>& rows, OnlineRow row)
{
    Catalogue catalogue;
    catalogue.set_language(2);
    // The first entry for the row wins; rows the status leaves alone are simply absent from the
    // list.
    for (const RowText& r : rows)
        if (r.row == row)
            return r.text.render(catalogue);
    return "-";
}

TEST(OnlineView, IdlePollRows)
{
    struct Case {
        int model;
        Bytes message;
        OnlineRow row;
        std::string text;
    };
    // Model 0 has no supply row. Mains value 3 shows no power supply while 2 adds no row. A DTMF
    // byte of 0 gives an empty text, and model 2 has no phone row.
    const Case cases[] = {
        {1, {0x01, 212}, OnlineRow::Supply, "12.5  [V]"},
        {1, {0x01, 0}, OnlineRow::Supply, "0.0  [V]"},
        {0, {0x01}, OnlineRow::Supply, "-"},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 3, 212}, OnlineRow::Mains, "No power supply"},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 2, 212}, OnlineRow::Mains, "-"},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, '7', 212}, OnlineRow::Phone, "off hook"},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, '7', 212}, OnlineRow::Dtmf, "7"},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 212}, OnlineRow::Dtmf, ""},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 212}, OnlineRow::Phone, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(row_text(online_rows(decode_idle_status(c.model, c.message)), c.row), c.text)
            << "model " << c.model << " row " << static_cast<int>(c.row);
}

TEST(OnlineView, GsmRows)
{
    struct Case {
        int model;
        Bytes head;
        std::string line;
        OnlineRow row;
        std::string text;
    };
    // The first head byte is the network login flag and the second the signal level. Model 5 adds
    // a temperature byte, where 0x16 reads 22 and 0x9C has no text, then a GPRS flag. The network
    // line is cut to 19 characters and converted from code page 1250; the line "AT+COPS?" shows as
    // missing.
    const Case cases[] = {
        {2, {1, 17}, "AT+COPS?", OnlineRow::Net, "Missing"},
        {2, {1, 17}, "ABCDEFGHIJKLMNOPQRSTUVWXY", OnlineRow::Net, "ABCDEFGHIJKLMNOPQRS"},
        {2, {1, 17}, "Era \xB9", OnlineRow::Net, "Era \xC4\x85"},  // code page 1250 to UTF-8
        {2, {1, 17}, "", OnlineRow::Status, "Logged to network"},
        {2, {0, 17}, "", OnlineRow::Status, "Not logged"},
        {2, {0, 17}, "", OnlineRow::Signal, "0"},
        {2, {1, 17}, "", OnlineRow::Signal, "17"},
        {5, {1, 17, 0x9C, 1}, "", OnlineRow::Temperature, ""},  // no sensor: the catalogue has no text
        {5, {1, 17, 0x16, 1}, "", OnlineRow::Temperature, "22"},
        {5, {1, 17, 0x16, 1}, "", OnlineRow::Gprs, "Active"},
        {5, {1, 17, 0x16, 0}, "", OnlineRow::Gprs, "Missing"},
        {2, {1, 17}, "", OnlineRow::Temperature, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(row_text(online_rows(decode_gsm_status(c.model, c.head.data(), c.line)), c.row), c.text)
            << c.line << " row " << static_cast<int>(c.row);
}

TEST(OnlineView, LampsPerModel)
{
    SessionInfo keypad1;
    // With this keypad byte set, model 5 draws its first 10 lamps and model 2 its first 8 of the
    // 12 indexes tried.
    keypad1.extensions[1].bytes[4] = 1;
    const IdleStatus five = decode_idle_status(5, Bytes(14, 1));
    const IdleStatus two = decode_idle_status(2, Bytes(10, 1));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(input_lamp_drawn(five, keypad1, i), i < 10) << i;
        EXPECT_EQ(input_lamp_drawn(two, keypad1, i), i < 8) << i;
    }
    // Green maps to a half-bright green, while lime is full green.
    EXPECT_EQ(lamp_rgb(input_lamp(decode_idle_status(0, {0x01}), 0)), (Rgb{0, 128, 0}));
    EXPECT_EQ(lamp_rgb(input_lamp(decode_idle_status(1, {0x01, 0}), 0)), (Rgb{255, 0, 0}));
    EXPECT_EQ(lamp_rgb(input_lamp(decode_idle_status(2, {2, 0, 0, 0, 0, 0, 0, 0, 1, 0}), 0)), (Rgb{255, 255, 0}));
    EXPECT_EQ(lamp_rgb(Lamp::Lime), (Rgb{0, 255, 0}));
    EXPECT_EQ(lamp_rgb(Lamp::Blue), (Rgb{0, 0, 255}));
}

const UnitField* field(const std::vector<UnitField>& fields, std::string_view name)
{
    // Returns null when no field has the name.
    for (const UnitField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

TEST(OnlineView, PowerSupplyFields)
{
    PowerSupplyDescriptor unit;
    // Channel modes in unit byte 4 make the P1 and P2 output fields appear. An active link shows
    // the connection field as active in blue.
    unit.bytes = {'1', '2', '1', '0', 1, 2, 30, 0, 3, 0, 0};
    PowerSupplyStatus status;
    status.bytes = {1, 0x1D, 0x41, 0xA3};  // bits: battery off, test on, output 1 on; failures 0 and 6
    status.link = PowerSupplyStatus::Link::Active;
    const auto fields = power_supply_fields(status, unit);
    EXPECT_EQ(field(fields, "aku_off")->text, Message::key(ids::kOff));
    EXPECT_EQ(field(fields, "test_aku")->text, Message::key(ids::kOutputOff));
    EXPECT_EQ(field(fields, "P1")->text, Message::text("on"));
    EXPECT_EQ(field(fields, "P2")->text, Message::text("off"));
    EXPECT_EQ(field(fields, "ac_time")->text, Message::text("5 min"));
    EXPECT_EQ(field(fields, "fail_noac")->colour, Lamp::Red);
    EXPECT_EQ(field(fields, "fail_achi")->colour, Lamp::Lime);
    EXPECT_EQ(field(fields, "fail_akufail")->colour, Lamp::Red);
    EXPECT_EQ(field(fields, "pilotA")->colour, Lamp::Red);
    EXPECT_EQ(field(fields, "pilotB")->colour, Lamp::Blue);
    EXPECT_EQ(field(fields, "bateria")->colour, Lamp::Red);
    EXPECT_EQ(field(fields, "userpilot")->text, Message::text("3"));
    EXPECT_EQ(*field(fields, "dunar_connect"), (UnitField{"dunar_connect", Message::key(ids::kActive), Lamp::Blue}));

    unit.bytes[4] = 0;  // no channel modes: the outputs are not shown
    status.bytes[3] = 0;
    // With neither channel modes nor status byte 3, P1 is absent and userpilot shows two spaces.
    const auto without_modes = power_supply_fields(status, unit);
    EXPECT_EQ(field(without_modes, "P1"), nullptr);
    EXPECT_EQ(field(without_modes, "userpilot")->text, Message::text("  "));
}

// Absent three times: nothing changes; the fourth time the label turns red; back: blue.
TEST(OnlineView, PowerSupplyUnitMissingFromTheFourthPoll)
{
    PowerSupplyDescriptor unit;
    unit.bytes[0] = '1';
    PowerSupplyMonitor monitor;
    // One monitor is shared by every call, so each absent poll adds to its count. status.link
    // comes from the monitor, not from the status byte.
    const auto shown = [&](bool present) {
        PowerSupplyStatus status;
        status.bytes[0] = present ? 1 : 0;
        status.link = monitor.update(present);
        return power_supply_fields(status, unit);
    };
    for (int miss = 1; miss <= 3; ++miss)
        EXPECT_TRUE(shown(false).empty()) << miss;
    EXPECT_EQ(shown(false), (std::vector<UnitField>{{"dunar_connect", Message::key(ids::kMissing), Lamp::Red}}));
    EXPECT_EQ(field(shown(true), "dunar_connect")->colour, Lamp::Blue);
}

TEST(OnlineView, CameraCells)
{
    // With no camera bytes the unit is missing and its cells are empty.
    const CameraView absent = camera_view(CameraStatus{});
    EXPECT_EQ(absent.unit, Message::key(ids::kMissing));
    EXPECT_TRUE(absent.cells[0][0].empty());
    // The checked cells agree with cell [i][j] following bit i of byte j. Bit 0 of 0x05 is set and
    // bit 1 clear; bit 3 of 0x08 is set and bit 2 clear.
    const CameraView view = camera_view(CameraStatus{0x05, 0x08});
    EXPECT_EQ(view.unit, Message::key(ids::kActive));
    EXPECT_EQ(view.cells[0][0], Message::key(ids::kActive));
    EXPECT_EQ(view.cells[1][0], Message::key(ids::kMissing));
    EXPECT_EQ(view.cells[3][1], Message::key(ids::kActive));
    EXPECT_EQ(view.cells[2][1], Message::key(ids::kMissing));
}

TEST(OnlineView, KeypadColumn)
{
    struct Case {
        std::uint16_t loop;
        std::string text;
    };
    // Loop values of 64000 and above read open line and 100 and below short line. Values between
    // are shown divided by 1000 with one decimal, 4700 as 4.7 and 101 as 0.1.
    const Case cases[] = {{64000, "open line"}, {65535, "open line"}, {100, "short line"},
                          {0, "short line"},    {4700, "4.7"},         {101, "0.1"}};
    Catalogue catalogue;
    catalogue.set_language(2);
    for (const Case& c : cases) {
        // Only the loop varies. 1380 renders as 13.8, the last flag as Opened and -5 as is; the
        // third field's 4700 is not checked.
        const KeypadColumn column = keypad_column({true, c.loop, 4700, 1380, true, -5});
        EXPECT_EQ(column.values[0].render(catalogue), c.text) << c.loop;
        EXPECT_EQ(column.values[2].render(catalogue), "13.8");
        EXPECT_EQ(column.values[3].render(catalogue), "Opened");
        EXPECT_EQ(column.values[4].render(catalogue), "-5");
    }
    // A default status gives missing communication and empty values.
    const KeypadColumn silent = keypad_column({});
    EXPECT_EQ(silent.communication, Message::key(ids::kMissing));
    for (const Message& value : silent.values)
        EXPECT_TRUE(value.empty());
}

}  // namespace
}  // namespace lumtar
