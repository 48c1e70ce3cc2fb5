/*
 * Checks how keypad grid values are written into a model-5 image and read back. Gathering writes
 * both keypad records and the keypad part of the timers tail. Names are read from panel 1 unless
 * only panel 2 is present. Spreading an image into values and gathering them again changes no
 * byte. The keypad and timers blocks start filled with a marker byte, so any byte a gather must
 * leave alone still reads as the marker.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/KeypadGrids.h"
#include "GridRoundTrip.h"

namespace lumtar {
namespace {

using namespace fields;
using testing::differences;
using testing::marked_model5_image;

// Fills the keypad and timers blocks; a byte that still equals it after a gather was not written.
constexpr std::uint8_t kMarker = 0x5A;

// Entry time 30000 and exit time 45500 are set in the options block; the records later read 30 and
// 45, so the gather copies them in whole seconds with the fraction dropped.
ConfigImage marked_image()
{
    ConfigImage image = marked_model5_image({BlockId::Keypad, BlockId::Timers}, kMarker);
    const auto options = image.view(BlockId::Options);
    options.set(options::entry_time, 30000);
    options.set(options::exit_time, 45500);
    return image;
}

// Panel 2's alarm of 70000 is past the range and is stored as 60000; the 25-character input name
// and the long keypad name are stored cut to 20 characters.
KeypadValues sample_values()
{
    KeypadValues values;
    auto& first = values.panels[0];
    first.options[0] = first.options[4] = first.options[6] = true;
    first.option_bits = {true, true};
    first.alarm_seconds = 180;
    first.first_input_ms = 500;
    first.second_input_ms = 60000;
    first.chime_outputs[7] = true;
    first.chime_inputs[12] = true;  // O1
    first.light_inputs[0] = true;
    auto& second = values.panels[1];
    second.options[5] = second.options[9] = true;
    second.option_bits[0] = true;
    second.alarm_seconds = 70000;
    second.chime_inputs[11] = true;
    values.name = "Hall keypad with a long name";
    values.input_names[0] = "Front door";
    values.input_names[11] = std::string(25, 'i');
    values.output_names[7] = "Siren";
    return values;
}

TEST(KeypadGrids, GatherFillsBothRecordsAndTheTimersTail)
{
    ConfigImage image = marked_image();
    gather_keypad(image, sample_values());

    struct Expected {
        std::array<std::uint32_t, 10> options;
        std::uint32_t option_rows;
        std::uint32_t alarm;
        std::uint32_t first_input;
        std::uint32_t chime_outputs;
        std::uint32_t chime_inputs;
        std::uint32_t light_inputs;
        std::array<std::uint32_t, 4> tail;  // wrong password, disconnected, tamper, the byte left alone
    };
    // Chime inputs of panel 1 read 0x5000: 0x1000 for index 12, plus 0x4000 because bit 14 of the
    // marker's 0x5A5A survives in bits 13-15. Option rows 0x5A5A5A5B have bits 0-1 both set over
    // the marker's low bits 10.
    const Expected expected[] = {
        // Bits 13-15 of the input masks and 2-31 of the option word keep the marker.
        {{1, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 0x5A5A5A5B, 180, 500, 0x80, 0x5000, 0x4001, {1, 0, 1, kMarker}},
        {{0, 0, 0, 0, 0, 1, 0, 0, 0, 1}, 0x5A5A5A59, 60000, 0, 0x00, 0x4800, 0x4000, {0, 1, 0, kMarker}},
    };
    const auto timers = image.view(BlockId::Timers);
    const Field tail[] = {timer::keypad_wrong_password, timer::keypad_disconnected, timer::keypad_tamper,
                          timer::keypad_unused};
    // Both records carry the same names and entry/exit times, and the present field keeps the
    // marker.
    for (std::size_t panel = 0; panel < 2; ++panel) {
        const auto record = image.record(BlockId::Keypad, panel);
        const Expected& e = expected[panel];
        for (std::size_t n = 0; n < e.options.size(); ++n)
            EXPECT_EQ(record.get(keypad::option, n), e.options[n]) << panel << " option " << n;
        EXPECT_EQ(record.get(keypad::option_rows), e.option_rows) << panel;
        EXPECT_EQ(record.get(keypad::alarm_duration), e.alarm) << panel;
        EXPECT_EQ(record.get(keypad::first_input_response), e.first_input) << panel;
        EXPECT_EQ(record.get(keypad::chime_outputs), e.chime_outputs) << panel;
        EXPECT_EQ(record.get(keypad::chime_inputs), e.chime_inputs) << panel;
        EXPECT_EQ(record.get(keypad::light_inputs), e.light_inputs) << panel;
        EXPECT_EQ(record.get(keypad::exit_time), 45u) << panel;
        EXPECT_EQ(record.get(keypad::entry_time), 30u) << panel;
        EXPECT_EQ(record.text(keypad::name), "Hall keypad with a l") << panel;
        EXPECT_EQ(record.text(keypad::input_name, 0), "Front door") << panel;
        EXPECT_EQ(record.text(keypad::input_name, 11), std::string(20, 'i')) << panel;
        EXPECT_EQ(record.text(keypad::output_name, 7), "Siren") << panel;
        EXPECT_EQ(record.get(keypad::present), kMarker) << panel;
        for (std::size_t n = 0; n < std::size(tail); ++n)
            EXPECT_EQ(timers.get(tail[n], panel), e.tail[n]) << panel << " tail " << n;
    }
    // Only the keypad tail of the timers block is written; the timer fields keep the marker.
    EXPECT_EQ(timers.get(timer::on_hour), kMarker) << "the timers themselves stay";
}

TEST(KeypadGrids, NamesComeFromPanel1UnlessOnlyPanel2IsPresent)
{
    struct Case {
        bool first;
        bool second;
        std::string shown;
    };
    // Panel 1's names win whenever panel 1 is present; otherwise panel 2's are shown, even when
    // neither panel is present.
    const Case cases[] = {{true, false, "one"}, {true, true, "one"}, {false, true, "two"}, {false, false, "two"}};
    for (const auto& c : cases) {
        // A fresh image per case, so present flags and texts from one case do not leak into the
        // next.
        ConfigImage image = marked_image();
        image.set_keypad_present(1, c.first);
        image.set_keypad_present(2, c.second);
        image.record(BlockId::Keypad, 0).set_text(keypad::name, "one");
        image.record(BlockId::Keypad, 0).set_text(keypad::output_name, "out one", 3);
        image.record(BlockId::Keypad, 1).set_text(keypad::name, "two");
        image.record(BlockId::Keypad, 1).set_text(keypad::output_name, "out two", 3);
        const KeypadValues values = spread_keypad(image);
        EXPECT_EQ(values.name, c.shown) << c.first << c.second;
        EXPECT_EQ(values.output_names[3], "out " + c.shown) << c.first << c.second;
    }
}

// Values at the edges of their ranges, from empty to full-length names and every check set, with
// panel 1 present or absent and panel 2 present.
TEST(KeypadGrids, SpreadThenGatherChangesNoByte)
{
    // Alarm at the 60000 limit, response times at 65535 and names of exactly 20 characters.
    KeypadValues full;
    for (auto& panel : full.panels) {
        panel.options.fill(true);
        panel.option_bits.fill(true);
        panel.alarm_seconds = 60000;
        panel.first_input_ms = panel.second_input_ms = 65535;
        panel.chime_outputs.fill(true);
        panel.chime_inputs.fill(true);
        panel.light_inputs.fill(true);
    }
    full.name = std::string(20, 'n');
    full.input_names.fill(std::string(20, 'i'));
    full.output_names.fill(std::string(20, 'o'));
    const KeypadValues images[] = {KeypadValues{}, sample_values(), full};
    for (const bool first : {true, false}) {
        for (const auto& values : images) {
            ConfigImage image = marked_image();
            image.set_keypad_present(1, first);
            image.set_keypad_present(2, true);
            // The first gather normalises the values, clamping and cutting them; the image after
            // it is the reference.
            gather_keypad(image, values);
            // Copying here compares against the gathered image rather than the values, so the
            // spread and second gather must reproduce every byte, markers included.
            const ConfigImage before = image;
            gather_keypad(image, spread_keypad(image));
            EXPECT_EQ(differences(before, image), std::vector<std::string>{}) << "panel 1 present " << first;
        }
    }
}

}  // namespace
}  // namespace lumtar
