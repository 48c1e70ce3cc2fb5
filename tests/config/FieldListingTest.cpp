/*
 * Checks the field listing. image_fields must name every byte of every block exactly once under
 * distinct names, which known offsets then pin down. differing_fields and value_text must report
 * and print what changed between two images, shown as signed numbers, quoted and escaped text, or
 * raw hex bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <set>

#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/FieldListing.h"
#include "config/ImageFields.h"

namespace lumtar {
namespace {

using namespace fields;

// Throws rather than returning a null entry, so a missing name fails the test with the field's
// name.
const FieldEntry& entry_named(std::string_view name)
{
    for (const FieldEntry& entry : image_fields())
        if (entry.name == name)
            return entry;
    throw std::runtime_error("no field " + std::string(name));
}

TEST(FieldListing, EveryByteOfEveryBlockOnceUnderAUniqueName)
{
    std::map<BlockId, std::vector<int>> covered;
    std::set<std::string> names;
    for (const FieldEntry& entry : image_fields()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        auto& bytes = covered[entry.block];
        // Sized to the block length on each visit; bytes.at then throws if an entry reaches past
        // the end of its block.
        bytes.resize(block_layout(entry.block).size);
        for (std::size_t i = entry.offset; i < entry.offset + entry.width; ++i)
            ++bytes.at(i);
    }
    for (const BlockLayout& layout : block_layouts()) {
        const auto& bytes = covered[layout.id];
        // A block that no entry names gets an empty vector from the map here, so this assertion
        // catches it.
        ASSERT_EQ(bytes.size(), layout.size) << layout.name;
        EXPECT_TRUE(std::ranges::all_of(bytes, [](int n) { return n == 1; })) << layout.name;
    }
    EXPECT_EQ(entry_named("inputs[4].response_time").offset, 150u);
    EXPECT_EQ(entry_named("psu_messages.panic.packed").offset, 6u * 12 + 2);
    EXPECT_EQ(entry_named("psu_messages.options").offset, 84u);
    EXPECT_EQ(entry_named("mms.sequence_input[4]").offset, 329u);
    // 616 + 56 + 11 * 21 = 903: the twelfth name sits eleven 21-byte slots past offset 672.
    EXPECT_EQ(entry_named("keypad[2].input_name[12]").offset, 616u + 56 + 11 * 21);
    EXPECT_EQ(entry_named("keypad[1].bytes@476").width, 140u);
    // 24 + 7 * 16 = 136, so [8] is the eighth 16-byte slot counted from offset 24.
    EXPECT_EQ(entry_named("gateway.output_phone[8]").offset, 24u + 7 * 16);
    EXPECT_EQ(entry_named("test_text").width, 21u);
}

TEST(FieldListing, DifferingFieldsAreNamedAndValuesDecoded)
{
    ConfigImage a;
    ConfigImage b;
    b.record(BlockId::ExtendedOutputs, 1).set_text(extended_output::sms_on, CodePage::standard().from_utf8("Włącz"));
    // The cast stores the byte 251; the listing shows it as -5 below, so this field is read as
    // signed.
    b.view(BlockId::Common).set(common::clock_correction, static_cast<std::uint8_t>(-5));
    b.block(BlockId::Keypad)[2000] = 1;
    const auto differing = differing_fields(a, b);
    ASSERT_EQ(differing.size(), 3u);
    EXPECT_EQ(differing[0]->name, "common.clock_correction");
    EXPECT_EQ(differing[1]->name, "extended_outputs.out2.sms_on");
    // Byte 2000 lies in an unnamed run of keypad bytes, which the listing names by the run's
    // starting offset, 1232.
    EXPECT_EQ(differing[2]->name, "keypad.bytes@1232");

    const auto& page = CodePage::standard();
    EXPECT_EQ(value_text(field_value(b, *differing[0], page)), "-5");
    EXPECT_EQ(value_text(field_value(b, *differing[1], page)), "\"Włącz\"");
    b.set_object_description("line 1\r\n\"quoted\"");
    EXPECT_EQ(value_text(field_value(b, entry_named("program.object_description"), page)),
              "\"line 1\\r\\n\\\"quoted\\\"\"");
    EXPECT_EQ(value_text(field_value(b, entry_named("keypad[1].bytes@46"), page)), "00 00");
    EXPECT_TRUE(differing_fields(a, a).empty());
}

}  // namespace
}  // namespace lumtar
