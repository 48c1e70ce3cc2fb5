/*
 * Checks kvx configuration files against fixtures recorded in tests/golden/data. For each model,
 * the default image built from its menu entry and then repacked must save to exactly the recorded
 * bytes. The recorded file must also load back as that model and re-encode to those same bytes.
 * Files in older layouts must load with known field values. When saved again they must come out at
 * the current size and version, and read back equal to the image first loaded. Written files go to
 * a scratch folder, and a mismatch also keeps the new bytes beside the build.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "GoldenFiles.h"
#include "base/ModelTable.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/KvxFile.h"
#include "config/ModelSetup.h"
#include "config/PackedMessages.h"
#include "config/PhoneNumbers.h"
#include "support/ScratchFolder.h"

namespace lumtar::golden {
namespace {

using namespace fields;

class GoldenKvx : public ::testing::Test {
protected:
    test::ScratchFolder scratch_{"lumtar-golden"};
    // This member is initialised from scratch_, which is declared first, because members are
    // initialised in declaration order.
    const fs::path folder_ = scratch_.path();
};

// The default configuration of each model, made as the "new" command makes it, is the
// recorded file byte for byte, and the recorded file reads back as that model.
TEST_F(GoldenKvx, NewConfigurationOfEveryModel)
{
    for (int model = 0; model < kModelCount; ++model) {
        const std::string name = "new-model-" + std::to_string(model) + ".kvx";
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> recorded = read_bytes(data_path(name));
        // A fixture of the wrong size stops this model's case before the byte comparison.
        ASSERT_EQ(recorded.size(), kvx::kCurrentSize);

        // The menu entry is found by the model number written as text, for example "2" for model
        // 2.
        const MenuEntry* entry = find_menu_entry(std::to_string(model));
        ASSERT_NE(entry, nullptr);
        ConfigImage image;
        choose_menu_entry(image, *entry);
        // The saved bytes are compared in full, so each step of building the default image has to
        // be repeated before the save.
        repack_messages(image, CodePage::standard());
        const fs::path written = folder_ / name;
        ASSERT_TRUE(kvx::save(written, image).ok);
        const std::vector<std::uint8_t> now = read_bytes(written);
        EXPECT_TRUE(now == recorded) << first_difference(now, recorded) << "; now written to "
                                     << keep_actual(name, now);

        ConfigImage loaded;
        // This loads the recorded fixture, not the file just written, so loading is checked even
        // when saving differs.
        const kvx::Result result = kvx::load(data_path(name), loaded);
        ASSERT_TRUE(result.ok) << result.detail;
        EXPECT_EQ(result.version, kvx::kCurrentVersion);
        EXPECT_EQ(loaded.model_code(), model);
        EXPECT_FALSE(loaded.ps_variant());
        // Encoding the loaded image in memory must also give the recorded bytes, so loading and
        // encoding undo each other for the current layout.
        EXPECT_EQ(kvx::encode(loaded), recorded);
    }
}

// Fields set in the older layouts, where they sit in the recorded files.
struct OldFile {
    const char* name;
    // version is the number that load reports, and version_name is the text that load puts in
    // detail.
    int version;
    const char* version_name;
    int model;
    bool expander;
    // violation_1 is the text of input record 0, and restore_1 is the text of record 4.
    const char* violation_1;
    const char* restore_1;
    const char* object_description;
    const char* modem_line;
    int power_supply_kind;
};

void expect_fields(const ConfigImage& image, const OldFile& file)
{
    EXPECT_EQ(image.model_code(), file.model);
    EXPECT_EQ(image.expander(), file.expander);
    EXPECT_EQ(image.object_description(), file.object_description);
    EXPECT_EQ(image.modem_line(), file.modem_line);
    EXPECT_EQ(image.power_supply_kind(), file.power_supply_kind);

    EXPECT_EQ(phone_number_text(image.record(BlockId::Phones, 0)), "+48601234567");
    EXPECT_EQ(image.record(BlockId::Phones, 0).get(phone::address_type), 145u);
    EXPECT_EQ(image.record(BlockId::Phones, 0).get(phone::digit_count), 11u);
    EXPECT_EQ(phone_number_text(image.record(BlockId::Phones, 1)), "601765432");
    EXPECT_EQ(phone_number_text(image.record(BlockId::Phones, 2)), "");
    EXPECT_EQ(image.record(BlockId::InputTexts, 0).text(slot::input_text), file.violation_1);
    EXPECT_EQ(image.record(BlockId::InputTexts, 4).text(slot::input_text), file.restore_1);
    // The stored violation length is the text's byte count, for example 8 for "Wlamanie".
    EXPECT_EQ(image.record(BlockId::Inputs, 0).get(input::violation_length), std::string(file.violation_1).size());
    EXPECT_EQ(image.view(BlockId::Options).text(options::sim_pin), "1234");
    EXPECT_EQ(image.view(BlockId::Options).get(options::entry_time), 15000u);
    EXPECT_EQ(image.view(BlockId::Options).get(options::exit_time), 30000u);
    EXPECT_EQ(image.view(BlockId::Options).get(options::test_minute), 1u);
    EXPECT_EQ(image.view(BlockId::TestText).text(slot::test_text), "Test OK");
    EXPECT_EQ(image.view(BlockId::FailureEndText).text(slot::failure_text), "Koniec awarii");
    EXPECT_EQ(image.view(BlockId::SmsCentreText).text(slot::sms_centre_text), "+48601000310");
}

TEST_F(GoldenKvx, OlderLayoutsReadAndKeptThroughVersion10)
{
    const OldFile files[] = {
        {"old-995.kvx", 0, "2.0", 0, true, "Wlamanie", "Koniec", "", "", 0},
        {"version-3.kvx", 3, "3.2", 1, false, "Alarm drzwi wejsciowe", "Drzwi zamkniete", "Bank PKO, II pietro",
         "0601000310", 1},
    };
    for (const OldFile& file : files) {
        SCOPED_TRACE(file.name);
        ConfigImage image;
        const kvx::Result read = kvx::load(data_path(file.name), image);
        ASSERT_TRUE(read.ok) << read.detail;
        EXPECT_EQ(read.version, file.version);
        EXPECT_EQ(read.detail, file.version_name);
        expect_fields(image, file);
        // Only the version 3 file sets these common, power supply and supply-text fields.
        if (file.version == 3) {
            // The file holds the seventh common byte before the sixth.
            EXPECT_EQ(image.view(BlockId::Common).get(common::pin_required), 1u);
            EXPECT_EQ(image.view(BlockId::Common).get(common::failure_message_limit), 5u);
            EXPECT_EQ(image.view(BlockId::Common).get(common::sms_wait_time), 15u);
            // As a signed byte, 0xFD is 253 - 256 = -3.
            EXPECT_EQ(image.block(BlockId::Common)[2], 0xFD);  // clock correction -3
            EXPECT_EQ(image.record(BlockId::PsuTexts, 0).text(slot::psu_text), "Zasilacz awaria");
            EXPECT_EQ(image.record(BlockId::PsuTexts, 4).text(slot::psu_text), "Czuwanie");
            EXPECT_EQ(image.view(BlockId::PsuMessages).get(psu_message::options), 3u);
        }

        const fs::path rewritten = folder_ / file.name;
        ASSERT_TRUE(kvx::save(rewritten, image).ok);
        // Saving always writes the current layout, so the old file's size changes to kCurrentSize.
        EXPECT_EQ(fs::file_size(rewritten), kvx::kCurrentSize);
        ConfigImage again;
        const kvx::Result reread = kvx::load(rewritten, again);
        ASSERT_TRUE(reread.ok) << reread.detail;
        EXPECT_EQ(reread.version, kvx::kCurrentVersion);
        expect_fields(again, file);
        // The image read back from the current layout equals the one read from the old file, so
        // the conversion loses nothing the image holds.
        EXPECT_TRUE(again == image);
    }
}

}  // namespace
}  // namespace lumtar::golden
