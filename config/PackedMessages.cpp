/*
 * Builds a list of message descriptors for a configuration image and either packs each plain text
 * into its GSM area or unpacks each area back into its text. Each descriptor names the views and
 * fields for four things: the packed area, its packed byte count, its character count and its text
 * slot. The count fields may sit in a different block from the area. model_messages chooses the
 * groups from the model table and the direction: common messages always, then basic or extended
 * inputs, mains, power-supply records and 1-Wire messages. The public functions build a list,
 * either the whole model's or a single group, and run pack_into or unpack_into over each entry in
 * list order.
 */
#include "config/PackedMessages.h"

#include <algorithm>
#include <vector>

#include "config/ConfigImage.h"
#include "config/Gsm7.h"
#include "config/ImageFields.h"
#include "base/ModelTable.h"
#include "config/PackedImage.h"

namespace lumtar {

namespace {

using namespace fields;

// Where one message lives: its packed area, the two counts that go with it (each in its own
// block or record), and its plain-text slot.
struct Message {
    FieldView packed_owner;
    Field packed;
    FieldView packed_length_owner;
    Field packed_length;
    FieldView length_owner;
    Field length;
    FieldView text_owner;
    Field text;
    // Cap on characters: packing cuts the text to it, and unpacking caps the stored character
    // count with it.
    std::size_t max_characters;
};

constexpr std::size_t kTestCharacters = 21;
// Limit for inputs without the expander, for extended inputs and for the 1-Wire messages.
constexpr std::size_t kMessageCharacters = 20;
// With the expander, each input area is split between two messages, so each gets 10 characters.
constexpr std::size_t kShortCharacters = 10;
// As many as the packed area holds: 11 septets fill 10 bytes, 21 septets 19 of the 20.
constexpr std::size_t kPsuCharacters = 11;
constexpr std::size_t kMainsCharacters = 21;
// Loop bound of add_psu_messages: records 0 to 6 of the power-supply block.
constexpr int kPsuRecordCount = 7;
constexpr int kPsuSecondKindFirstRecord = 4;  // arming, disarming and panic

// The failure and failure-end messages use the same field layout in two different blocks. Their
// packed byte counts, however, are stored in the options block.
void add_common_messages(ConfigImage& image, std::vector<Message>& list)
{
    const auto options = image.view(BlockId::Options);
    list.push_back({options, options::test_packed, options, options::test_packed_length, options,
                    options::test_length, image.view(BlockId::TestText), slot::test_text, kTestCharacters});
    const auto failure = image.view(BlockId::FailureSms);
    list.push_back({failure, failure_sms::packed, options, options::failure_packed_length, failure,
                    failure_sms::length, image.view(BlockId::FailureText), slot::failure_text, kTestCharacters});
    const auto failure_end = image.view(BlockId::FailureEndSms);
    list.push_back({failure_end, failure_sms::packed, options, options::failure_end_packed_length, failure_end,
                    failure_sms::length, image.view(BlockId::FailureEndText), slot::failure_text, kTestCharacters});
}

// Inputs 1-4; with the expander their messages share the areas with those of inputs 5-8.
void add_basic_input_messages(ConfigImage& image, std::vector<Message>& list)
{
    // Read once per call. The flag chooses both which fields are used (whole areas or halves) and
    // the character limit.
    const bool expander = image.expander();
    for (std::size_t n = 0; n < 4; ++n) {
        const auto record = image.record(BlockId::Inputs, n);
        // Text records by input: violation at n and restore at 4+n; with the expander, also 8+n
        // and 12+n. For n = 2 these are records 2, 6, 10 and 14.
        const auto violation_text = image.record(BlockId::InputTexts, n);
        const auto restore_text = image.record(BlockId::InputTexts, 4 + n);
        // Without the expander, each input packs two 20-character messages into its whole
        // violation and restore areas.
        if (!expander) {
            list.push_back({record, input::violation_area, record, input::violation_packed_length, record,
                            input::violation_length, violation_text, slot::input_text, kMessageCharacters});
            list.push_back({record, input::restore_area, record, input::restore_packed_length, record,
                            input::restore_length, restore_text, slot::input_text, kMessageCharacters});
            continue;
        }
        list.push_back({record, input::violation_packed, record, input::violation_packed_length, record,
                        input::violation_length, violation_text, slot::input_text, kShortCharacters});
        list.push_back({record, input::restore_packed, record, input::restore_packed_length, record,
                        input::restore_length, restore_text, slot::input_text, kShortCharacters});
        const auto expander_record = image.record(BlockId::ExpanderInputs, n);
        // The expander input's packed area and character count are in the input record, but its
        // packed byte count is in the expander input record n.
        list.push_back({record, input::expander_violation_packed, expander_record,
                        expander_input::violation_packed_length, record, input::expander_violation_length,
                        image.record(BlockId::InputTexts, 8 + n), slot::input_text, kShortCharacters});
        list.push_back({record, input::expander_restore_packed, expander_record,
                        expander_input::restore_packed_length, record, input::expander_restore_length,
                        image.record(BlockId::InputTexts, 12 + n), slot::input_text, kShortCharacters});
    }
}

// The plain texts of the extended inputs sit by the current input count: violation texts of
// inputs 1..count, then their restore texts.
void add_extended_input_messages(ConfigImage& image, int records, std::vector<Message>& list)
{
    // At least one pair is always listed, even for a count of 0, and never more than the model's
    // records. A count of 3 with 8 records gives violation texts 0-2 and restore texts 3-5.
    const int count = std::clamp(image.extended_input_count(), 1, records);
    for (int n = 0; n < count; ++n) {
        const auto record = image.record(BlockId::ExtendedInputs, static_cast<std::size_t>(n));
        const auto violation_text = image.record(BlockId::ExtendedInputTexts, static_cast<std::size_t>(n));
        const auto restore_text = image.record(BlockId::ExtendedInputTexts, static_cast<std::size_t>(count + n));
        list.push_back({record, extended_input::violation_packed, record, extended_input::violation_packed_length,
                        record, extended_input::violation_length, violation_text, slot::extended_input_text,
                        kMessageCharacters});
        list.push_back({record, extended_input::restore_packed, record, extended_input::restore_packed_length,
                        record, extended_input::restore_length, restore_text, slot::extended_input_text,
                        kMessageCharacters});
    }
}

void add_mains_messages(ConfigImage& image, std::vector<Message>& list)
{
    const auto block = image.view(BlockId::TamperMains);
    // Text record 0 is the mains-loss message and record 1 the mains-back message.
    list.push_back({block, tamper_mains::mains_loss_packed, block, tamper_mains::mains_loss_packed_length, block,
                    tamper_mains::mains_loss_length, image.record(BlockId::MainsTexts, 0), slot::mains_text,
                    kMainsCharacters});
    list.push_back({block, tamper_mains::mains_back_packed, block, tamper_mains::mains_back_packed_length, block,
                    tamper_mains::mains_back_length, image.record(BlockId::MainsTexts, 1), slot::mains_text,
                    kMainsCharacters});
}

void add_psu_messages(ConfigImage& image, int first_record, std::vector<Message>& list)
{
    // Starting at record 4 covers records 4, 5 and 6 only.
    for (int n = first_record; n < kPsuRecordCount; ++n) {
        const auto record = image.record(BlockId::PsuMessages, static_cast<std::size_t>(n));
        list.push_back({record, psu_message::packed, record, psu_message::packed_length, record,
                        psu_message::length, image.record(BlockId::PsuTexts, static_cast<std::size_t>(n)),
                        slot::psu_text, kPsuCharacters});
    }
}

void add_onewire_messages(ConfigImage& image, std::vector<Message>& list)
{
    const auto block = image.view(BlockId::OneWire);
    // Text index 0, 1 or 2 gives high, low or failure. unpack_onewire_message relies on this order
    // for its slot number.
    const auto texts = [&](std::size_t slot_index) { return image.record(BlockId::OneWireTexts, slot_index); };
    list.push_back({block, onewire::high_packed, block, onewire::high_packed_length, block, onewire::high_length,
                    texts(0), slot::onewire_text, kMessageCharacters});
    list.push_back({block, onewire::low_packed, block, onewire::low_packed_length, block, onewire::low_length,
                    texts(1), slot::onewire_text, kMessageCharacters});
    list.push_back({block, onewire::failure_packed, block, onewire::failure_packed_length, block,
                    onewire::failure_length, texts(2), slot::onewire_text, kMessageCharacters});
}

enum class Direction { Pack, Unpack };

std::vector<Message> model_messages(ConfigImage& image, Direction direction)
{
    const ModelInfo& model = model_info(image.model_code());
    std::vector<Message> list;
    add_common_messages(image, list);
    if (model.basic_io)
        add_basic_input_messages(image, list);
    else
        add_extended_input_messages(image, model.packed_extended_inputs, list);
    if (model.tamper_and_modem)
        add_mains_messages(image, list);
    // Unpacking includes all seven power-supply records only when the packed layout for this model
    // and identification contains their block. Packing instead follows the power-supply kind, as
    // below.
    if (direction == Direction::Unpack) {
        const auto layout = packed_layout(model.code, image.identification());
        if (std::ranges::any_of(layout, [](const auto& s) { return s.block == BlockId::PsuMessages; }))
            add_psu_messages(image, 0, list);
    } else if (model.code != 0 && image.power_supply_kind() == 1) {
        add_psu_messages(image, 0, list);
    } else if (model.code != 0 && image.power_supply_kind() == 2) {
        add_psu_messages(image, kPsuSecondKindFirstRecord, list);
    }
    if (model.accessory_blocks)
        add_onewire_messages(image, list);
    return list;
}

// pack_text returns the packed bytes and the number of characters it took.
void pack_into(const Message& message, const CodePage& page)
{
    const PackedText packed = pack_text(message.text_owner.text(message.text), message.max_characters, page);
    const auto area = message.packed_owner.bytes(message.packed);
    // The area is cleared first, so bytes left over from a longer earlier message do not follow a
    // shorter one.
    std::ranges::fill(area, 0);
    // At most the area's size is copied. A text shorter than the area leaves the rest zero.
    std::ranges::copy(std::span(packed.bytes).first(std::min(packed.bytes.size(), area.size())), area.begin());
    message.packed_length_owner.set(message.packed_length, static_cast<std::uint32_t>(packed.bytes.size()));
    message.length_owner.set(message.length, static_cast<std::uint32_t>(packed.characters));
}

void unpack_into(const Message& message, const CodePage& page)
{
    // The stored count is capped by the limit: a stored 30 with a limit of 21 unpacks 21
    // characters.
    const std::size_t characters =
        std::min<std::size_t>(message.max_characters, message.length_owner.get(message.length));
    // The stored packed byte count is passed along with the area, so unpack_text gets both bounds.
    const std::string text = unpack_text(message.packed_owner.bytes(message.packed),
                                         message.packed_length_owner.get(message.packed_length), characters, page);
    message.text_owner.set_text(message.text, text);
}

}  // namespace

// Packs all seven power-supply records, from record 0, whatever the model or the power-supply
// kind.
void rebuild_power_supply_messages(ConfigImage& image, const CodePage& page)
{
    std::vector<Message> list;
    add_psu_messages(image, 0, list);
    for (const auto& message : list)
        pack_into(message, page);
}

void repack_messages(ConfigImage& image, const CodePage& page)
{
    for (const auto& message : model_messages(image, Direction::Pack))
        pack_into(message, page);
}

void unpack_messages(ConfigImage& image, const CodePage& page)
{
    for (const auto& message : model_messages(image, Direction::Unpack))
        unpack_into(message, page);
}

// A slot of 3 or more does nothing.
void unpack_onewire_message(ConfigImage& image, std::size_t slot, const CodePage& page)
{
    std::vector<Message> list;
    add_onewire_messages(image, list);
    if (slot < list.size())
        unpack_into(list[slot], page);
}

}  // namespace lumtar
