/*
 * Drives set_fields, the command-line path that writes named fields into a configuration image,
 * and checks the result through the listing's own printed values. Accepted values go through the
 * editor's rules. Numbers are range-checked, texts are cut to their slot with their lengths
 * recomputed, phone numbers are reduced to digits, and list entries are matched in the chosen
 * catalogue language. A refused batch must leave the image byte for byte as it was and carry a
 * message key and a readable message.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/FieldSetter.h"
#include "config/ModelSetup.h"

namespace lumtar {
namespace {

// Power supply kind defaults to 0; the accepted-value cases pass 1.
ConfigImage new_image(int code, int power_supply = 0)
{
    ConfigImage image;
    initialise_model(image, code);
    image.set_power_supply_kind(power_supply);
    return image;
}

// The catalogue in a language, as the command line looks list entries up; made once per language.
struct Language {
    explicit Language(int number) : catalogue(catalogue_in(number)) {}
    CatalogueText text_of() const
    {
        // The callback captures this, so the Language must outlive every use of it; set keeps its
        // Language alive across the set_fields call.
        return [this](int ids) { return catalogue.text(ids); };
    }
    // Keeps one Catalogue per language number for the whole run, built on first use; a number
    // above kLanguageCount makes at() throw.
    static const Catalogue& catalogue_in(int number)
    {
        static std::array<std::optional<Catalogue>, Catalogue::kLanguageCount + 1> made;
        auto& entry = made.at(static_cast<std::size_t>(number));
        if (!entry) {
            entry.emplace();
            entry->set_language(number);
        }
        return *entry;
    }
    const Catalogue& catalogue;
};

// The value the listing prints for a field.
std::string shown(const ConfigImage& image, std::string_view name)
{
    // Goes through value_text like the listing does, so expectations compare printed forms such as
    // quoted text.
    for (const FieldEntry& entry : image_fields())
        if (entry.name == name)
            return value_text(field_value(image, entry, CodePage::standard()));
    // ADD_FAILURE rather than a throw lets the remaining expectations of the case still run.
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Language 2 is the one whose messages render in English, as MessagesReadAsSentences shows.
SetResult set(ConfigImage& image, std::vector<FieldAssignment> assignments, int language = 2)
{
    const Language catalogue(language);
    return set_fields(image, assignments, CodePage::standard(), catalogue.text_of());
}

struct GoodCase {
    int code;
    std::string name;
    std::string value;
    std::vector<std::pair<std::string, std::string>> shown;  // field, as listed afterwards
};

TEST(FieldSetter, AcceptedValuesGoThroughTheEditorRules)
{
    const std::string long_text = "Test message of 25 chars!";
    // Phone numbers keep only + and digits: "+48 601-234-567" becomes "+48601234567", with length
    // 12 and 11 digits, stored two digits per byte with the low half first (4 and 8 give 84) and f
    // in the odd last half. A leading + gives address type 145, an empty number 0. Text slots have
    // their own caps: the test text keeps 21 of 25 characters, violation texts keep 20, the tamper
    // text 19 and the panic text 11. A five-digit control code keeps four and sets sms_control to
    // 255; three digits leave it 0.
    const std::vector<GoodCase> cases = {
        {2, "phones[2].number", "+48 601-234-567",
         {{"phones[2].number", "\"+48601234567\""}, {"phones[2].length", "12"},
          {"phones[2].digit_count", "11"}, {"phones[2].address_type", "145"},
          {"phones[2].digits", "84 06 21 43 65 f7 00 00 00 00"}}},
        {4, "phones[30].number", "", {{"phones[30].length", "0"}, {"phones[30].address_type", "0"}}},
        {2, "sms_centre_text", "+48601000310",
         {{"sms_centre_text", "\"+48601000310\""}, {"sms_centre.digit_count", "11"}, {"sms_centre.address_type", "145"}}},
        {2, "options.sim_pin", "12345", {{"options.sim_pin", "\"12345\""}, {"program.pin_confirmed", "1"}}},
        {0, "options.sim_pin", "", {{"options.sim_pin", "\"\""}, {"program.pin_confirmed", "1"}}},
        {2, "options.test_interval", "99", {{"options.test_interval", "99"}}},
        {2, "options.entry_time", "600000", {{"options.entry_time", "600000"}}},
        {6, "common.clock_correction", "-120", {{"common.clock_correction", "-120"}}},
        {2, "tamper_mains.mains_loss_delay", "995", {{"tamper_mains.mains_loss_delay", "995"}}},
        {4, "notify_repeat", "1440", {{"notify_repeat", "1440"}}},
        {2, "options.sms_control_code", "12345", {{"options.sms_control_code", "\"1234\""}, {"options.sms_control", "255"}}},
        {2, "options.sms_control_code", "123", {{"options.sms_control", "0"}}},
        {2, "test_text", long_text,
         {{"test_text", "\"" + long_text.substr(0, 21) + "\""}, {"options.test_length", "21"},
          {"options.test_packed_length", "19"}}},
        {1, "input_texts.violation_2", "Twenty characters ok+",
         {{"input_texts.violation_2", "\"Twenty characters ok\""}, {"inputs[2].violation_length", "20"}}},
        {3, "tamper_mains.tamper_text", "Housing opened at the site",
         {{"tamper_mains.tamper_text", "\"Housing opened at t\""}, {"tamper_mains.tamper_length", "19"}}},
        {2, "mains_texts.mains_loss", "Mains lost", {{"tamper_mains.mains_loss_length", "10"}}},
        {2, "psu_texts.panic", "Panic now!!!", {{"psu_texts.panic", "\"Panic now!!\""}, {"psu_messages.panic.length", "11"}}},
        {2, "extended_inputs[1].polarity", "NC", {{"extended_inputs[1].polarity", "1"}}},
        {2, "extended_inputs[7].polarity", "off", {{"extended_inputs[7].polarity", "5"}}},
        {2, "extended_inputs[2].type", "DELAYED", {{"extended_inputs[2].type", "4"}}},
        {2, "extended_inputs[3].type", "6", {{"extended_inputs[3].type", "6"}}},
        {0, "inputs[1].polarity", "off", {{"inputs[1].polarity", "2"}}},
        {5, "outputs_5_8.out6.operation", "BI", {{"outputs_5_8.out6.operation", "1"}}},
        {2, "options.test_kind", "status", {{"options.test_kind", "2"}}},
        {2, "common.incoming_calls", "answer", {{"common.incoming_calls", "3"}}},
        {3, "gateway.output_phone[8]", "+48 601 234 567", {{"gateway.output_phone[8]", "\"+48 601 234 567\""}}},
    };
    // List fields take an entry or, for input types, a bare index like "6". A short-list "off"
    // stores 5, its place in the full list, on extended inputs, but stores 2 on model 0's
    // inputs[1].
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << c.code << ": " << c.name << "=" << c.value);
        // Each case starts from a fresh image of its model, sets one field, then checks the
        // derived fields as well as the named one.
        ConfigImage image = new_image(c.code, 1);
        const SetResult result = set(image, {{c.name, c.value}});
        // On failure, the English rendering says which rule refused the value.
        ASSERT_TRUE(result.ok) << result.error.render(Language(2).catalogue);
        for (const auto& [name, value] : c.shown)
            EXPECT_EQ(shown(image, name), value) << name;
    }
}

TEST(FieldSetter, ListEntriesInTheChosenLanguage)
{
    // Entries are matched in the language passed to set: language 1's text for the delayed type
    // stores 4, while the English "DELAYED" is then refused as no list entry.
    const Language polish(1);
    ConfigImage image = new_image(2);
    ASSERT_TRUE(set(image, {{"extended_inputs[4].type", polish.catalogue.text(ids::kInputDelayed)}}, 1).ok);
    EXPECT_EQ(shown(image, "extended_inputs[4].type"), "4");
    EXPECT_EQ(set(image, {{"extended_inputs[4].type", "DELAYED"}}, 1).error.first_key(), ids::kNotListEntry);
}

struct BadCase {
    int code;
    std::string name;
    std::string value;
    int key;
    std::string literal;  // a piece of the message: the range, the entries or the field to set
};

TEST(FieldSetter, RefusalsSayWhyAndChangeNothing)
{
    // Ranges appear as the message prints them: stepped fields as "0, 1000 ... 600000", SIM PINs
    // by digit count, up to four on model 0 and five elsewhere. Fields computed from others are
    // refused with the field to set instead, e.g. phones[1].digits names phones[1].number.
    // phones[31] is unknown while phones[30] is accepted, and program.model_code and unused bytes
    // cannot be set at all.
    const std::vector<BadCase> cases = {
        {2, "nosuch.field", "1", ids::kUnknownFieldName, "nosuch.field"},
        {2, "phones[31].number", "1", ids::kUnknownFieldName, "phones[31].number"},
        {2, "options.test_interval", "0", ids::kValueOutOfRange, "1-99"},
        {2, "options.test_interval", "100", ids::kValueOutOfRange, "1-99"},
        {2, "options.test_interval", "1x", ids::kNotWholeNumber, ""},
        {2, "options.test_interval", "", ids::kNotWholeNumber, ""},
        {2, "options.entry_time", "1500", ids::kValueOutOfRange, "0, 1000 ... 600000"},
        {2, "tamper_mains.mains_loss_delay", "7", ids::kValueOutOfRange, "0, 5 ... 1000"},
        {2, "common.clock_correction", "-121", ids::kValueOutOfRange, "-120-120"},
        {2, "extended_outputs.out1.sources", "65536", ids::kValueOutOfRange, "0-65535"},
        {0, "options.sim_pin", "12345", ids::kValueOutOfRange, "0000-9999"},
        {2, "options.sim_pin", "123", ids::kValueOutOfRange, "0000-99999"},
        {2, "options.sim_pin", "12a4", ids::kValueOutOfRange, "0000-99999"},
        {2, "extended_inputs[7].polarity", "EOL", ids::kNotListEntry, "NO, NC, off"},
        {6, "extended_inputs[1].polarity", "EOL", ids::kNotListEntry, "NO, NC, off"},
        {2, "extended_inputs[7].polarity", "2", ids::kNotListEntry, ""},
        {0, "inputs[1].polarity", "EOL", ids::kNotListEntry, "NO, NC, off"},
        {0, "options.test_kind", "SMS2", ids::kNotListEntry, "SMS, CLIP, status, MMS"},
        {2, "phones[1].digits", "00", ids::kDerivedField, "phones[1].number"},
        {2, "sms_centre.digit_count", "3", ids::kDerivedField, "sms_centre_text"},
        {1, "inputs[2].violation_packed", "00", ids::kDerivedField, "input_texts.violation_2"},
        {1, "inputs[3].expander_restore_length", "1", ids::kDerivedField, "input_texts.restore_7"},
        {2, "extended_inputs[3].restore_length", "1", ids::kDerivedField, "extended_input_texts[11]"},
        {2, "psu_messages.arming.packed", "00", ids::kDerivedField, "psu_texts.arming"},
        {2, "options.test_packed_length", "1", ids::kDerivedField, "test_text"},
        {2, "options.sms_control", "255", ids::kDerivedField, "options.sms_control_code"},
        {2, "program.model_code", "3", ids::kFieldNotSettable, ""},
        {2, "options.unused_9", "0", ids::kFieldNotSettable, ""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << c.code << ": " << c.name << "=" << c.value);
        const ConfigImage before = new_image(c.code);
        ConfigImage image = before;
        // A good assignment first: a refusal later on undoes it.
        const SetResult result = set(image, {{"options.test_hour", "7"}, {c.name, c.value}});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.first_key(), c.key);
        EXPECT_NE(result.error.render(Language(2).catalogue).find(c.literal), std::string::npos)
            << result.error.render(Language(2).catalogue);
        // The batch is all-or-nothing: options.test_hour=7 was valid, yet the image must still
        // equal the untouched copy.
        EXPECT_EQ(image, before);
    }
}

TEST(FieldSetter, MessagesReadAsSentences)
{
    ConfigImage image = new_image(2);
    const Language language(2);
    const Catalogue& english = language.catalogue;
    // Rendered form: name=value, then the reason and what is allowed; a derived field names the
    // field to set instead, and an unknown name is reported on its own.
    EXPECT_EQ(set(image, {{"options.test_interval", "0"}}).error.render(english),
              "options.test_interval=0: value out of range, allowed: 1-99");
    EXPECT_EQ(set(image, {{"phones[3].length", "1"}}).error.render(english),
              "phones[3].length: derived from another field, set instead: phones[3].number");
    EXPECT_EQ(set(image, {{"phone", "1"}}).error.render(english), "Unknown field name: phone");
}

TEST(FieldSetter, AssignmentArguments)
{
    // Splits at the first '=': everything after it, further '=' and spaces included, is the value,
    // which may be empty. A missing '=' or an empty name gives nullopt.
    const std::vector<std::pair<std::string, std::optional<std::pair<std::string, std::string>>>> cases = {
        {"a=b", {{"a", "b"}}},  {"a=", {{"a", ""}}}, {"a=b=c", {{"a", "b=c"}}},
        {"test_text= x ", {{"test_text", " x "}}}, {"=b", {}}, {"ab", {}}, {"", {}}};
    for (const auto& [argument, expected] : cases) {
        const auto parsed = parse_assignment(argument);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << argument;
        if (parsed) {
            EXPECT_EQ(parsed->name, expected->first);
            EXPECT_EQ(parsed->value, expected->second);
        }
    }
}

}  // namespace
}  // namespace lumtar
