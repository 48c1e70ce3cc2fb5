/*
 * Checks the kvx configuration file. The tests cover sizes and version names, the header, save and
 * load for every model, and decoding of older versions and of the old format without magic. They
 * also check that refused files leave the image untouched and that a model-5 file carries extra
 * bytes in reserved mask bytes. random_image builds a model with random block bytes and fixed
 * header texts. file_of_version makes an older file by cutting a current encoding to that
 * version's size and rewriting its version byte. Whole images, encodings or byte ranges of blocks
 * are then compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "support/ChildProcess.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/KvxFile.h"
#include "config/ModelSetup.h"
#include "config/PackedMessages.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"
#include "support/ScratchFolder.h"

namespace lumtar {
namespace {

using namespace fields;
using Bytes = std::vector<std::uint8_t>;

// The version byte sits 1024 bytes past the 995 bytes of the old format, and the model byte
// follows it; both lie inside every file from version 0 on, which is 2050 bytes.
constexpr std::size_t kVersionAt = 995 + 1024;
constexpr std::size_t kModelAt = kVersionAt + 1;

// A configuration of the model with every block byte random.
ConfigImage random_image(int model, unsigned seed)
{
    // The Program block keeps what initialise_model put there; every other block gets random
    // bytes. The header strings and flags are set so that losing any of them shows.
    ConfigImage image;
    initialise_model(image, model);
    std::mt19937 random(seed);
    for (const auto& layout : block_layouts())
        if (layout.id != BlockId::Program)
            for (auto& byte : image.block(layout.id))
                byte = static_cast<std::uint8_t>(random());
    image.set_object_description("Object: bank\r\nfloor 2");
    image.set_modem_line("+48601000310");
    image.set_power_supply_kind(1);
    image.set_expander(true);
    image.set_ps_variant(true);
    // Without this, a loaded image would differ from the saved one in the keypad records.
    refresh_keypad_state(image, false);  // as a load does: the present flags into the records
    return image;
}

// A file of an older version: the version-10 layout grew by appending, so it is a prefix.
Bytes file_of_version(const ConfigImage& image, int version)
{
    // The rewrite works only because the version byte lies within each shortened size.
    Bytes bytes = kvx::encode(image);
    bytes.resize(kvx::file_size(version));
    bytes[kVersionAt] = static_cast<std::uint8_t>(version);
    return bytes;
}

// folder_ is built after scratch_ because members initialise in declaration order.
class TemporaryFolder : public ::testing::Test {
protected:
    test::ScratchFolder scratch_{"lumtar-kvx"};
    const std::filesystem::path folder_ = scratch_.path();
};

Bytes read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Versions below 0 give the 995-byte old format, versions 0-2 give 2050 bytes and 3 gives 2192; 10
// and anything above it give 7690. Names exist only for versions 0-10.
TEST(KvxFormat, SizesAndVersionNames)
{
    EXPECT_EQ(kvx::file_size(10), 7690u);
    EXPECT_EQ(kvx::file_size(-1), 995u);
    EXPECT_EQ(kvx::file_size(0), 2050u);
    EXPECT_EQ(kvx::file_size(2), 2050u);
    EXPECT_EQ(kvx::file_size(3), 2192u);
    EXPECT_EQ(kvx::file_size(11), 7690u);
    const char* names[] = {"2.0", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.51", "3.6", "3.7", "3.71"};
    for (int version = 0; version <= 10; ++version)
        EXPECT_EQ(kvx::version_name(version), names[version]);
    EXPECT_EQ(kvx::version_name(11), "");
}

TEST(KvxFormat, EncodedFileStartsWithMagicAndCarriesVersionAndModel)
{
    // Power-supply kind 2 is set here to show that the file stores any unit as 1.
    ConfigImage image = random_image(4, 1);
    image.set_power_supply_kind(2);
    const Bytes bytes = kvx::encode(image);
    ASSERT_EQ(bytes.size(), 7690u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "KORVO");
    EXPECT_EQ(bytes[kVersionAt], 10);
    EXPECT_EQ(bytes[kModelAt], 4);
    EXPECT_EQ(bytes[kModelAt + 1 + 20 + 9], 1);  // a power-supply unit of any kind is stored as 1
    // The seventh common byte is stored before the sixth.
    EXPECT_EQ(bytes[kModelAt + 21 + 5], image.view(BlockId::Common).get(common::pin_required));
    EXPECT_EQ(bytes[kModelAt + 21 + 6], image.view(BlockId::Common).get(common::failure_message_limit));
}

// Each model gets its own seed. A save reports the file name as detail and writes 7690 bytes. A
// load reports version 10 as "3.71" and must encode to the very same bytes.
TEST_F(TemporaryFolder, SaveThenLoadKeepsEveryStoredByteForEveryModel)
{
    for (int model = 0; model < kModelCount; ++model) {
        const ConfigImage saved = random_image(model, 100u + static_cast<unsigned>(model));
        const auto path = folder_ / ("model" + std::to_string(model) + ".kvx");
        const kvx::Result save = kvx::save(path, saved);
        ASSERT_TRUE(save.ok) << save.detail;
        EXPECT_EQ(save.message, ids::kFileSaved);
        EXPECT_EQ(save.detail, path.filename().string());
        EXPECT_EQ(std::filesystem::file_size(path), 7690u);

        ConfigImage loaded;
        const kvx::Result load = kvx::load(path, loaded);
        ASSERT_TRUE(load.ok) << load.detail;
        EXPECT_EQ(load.message, ids::kFileReadSucceeded);
        EXPECT_EQ(load.version, 10);
        EXPECT_EQ(load.detail, "3.71");
        EXPECT_EQ(kvx::encode(loaded), kvx::encode(saved)) << "model " << model;
        EXPECT_EQ(loaded.model_code(), model);
        EXPECT_EQ(loaded.object_description(), "Object: bank\r\nfloor 2");
        EXPECT_EQ(loaded.modem_line(), "+48601000310");
        EXPECT_EQ(loaded.power_supply_kind(), 1);
        EXPECT_TRUE(loaded.expander());
        EXPECT_TRUE(loaded.ps_variant());
        EXPECT_TRUE(std::ranges::equal(loaded.block(BlockId::Options), saved.block(BlockId::Options)));
    }
}

// A 995-byte file whose first byte is not the magic decodes as version 0. The model and header
// fields are reset, and the Inputs block is taken from the file.
TEST(KvxDecode, OldFormatFileWithoutMagic)
{
    ConfigImage image = random_image(5, 2);
    Bytes bytes = kvx::encode(random_image(1, 3));
    bytes.resize(995);
    bytes[0] = 'X';
    // The same seed rebuilds the image the bytes came from, to compare the Inputs block against.
    const ConfigImage other = random_image(1, 3);
    const kvx::Result result = kvx::decode(bytes, image);
    ASSERT_TRUE(result.ok) << result.detail;
    EXPECT_EQ(result.version, 0);
    EXPECT_EQ(result.detail, "2.0");
    EXPECT_EQ(image.model_code(), 0);
    EXPECT_EQ(image.object_description(), "");
    EXPECT_EQ(image.modem_line(), "");
    EXPECT_EQ(image.power_supply_kind(), 0);
    EXPECT_TRUE(std::ranges::equal(image.block(BlockId::Inputs), other.block(BlockId::Inputs)));
}

// At 996 bytes a file no longer counts as the old format unless the magic matches.
TEST(KvxDecode, MagicIsRequiredFrom996Bytes)
{
    const ConfigImage source = random_image(1, 4);
    Bytes bytes = kvx::encode(source);
    bytes.resize(996);

    ConfigImage image = random_image(5, 5);
    const ConfigImage before = image;
    bytes[2] = 'X';
    // The refusal happens before any byte of the image changes.
    const kvx::Result refused = kvx::decode(bytes, image);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, ids::kNotConfigurationFile);
    EXPECT_EQ(image, before);

    bytes[2] = 'R';
    EXPECT_TRUE(kvx::decode(bytes, image).ok);  // "KOR" is enough; 996 bytes is still the old format
    // The model code reads 0, as for a magic-less old-format file.
    EXPECT_EQ(image.model_code(), 0);
}

// Decoding takes only the sections a version's file holds; every other block keeps what the target
// image had. Version 2 lacks the power-supply texts and reports kind 0. Version 3 adds them but
// not the extended inputs or modem. Version 5 holds only the first 480 extended-input bytes and
// 224 phone bytes.
TEST(KvxDecode, SectionsFollowTheVersion)
{
    const ConfigImage file_image = random_image(2, 6);
    const ConfigImage start = random_image(3, 7);

    ConfigImage v2 = start;
    ASSERT_TRUE(kvx::decode(file_of_version(file_image, 2), v2).ok);
    EXPECT_EQ(v2.model_code(), 2);
    EXPECT_EQ(v2.power_supply_kind(), 0);
    EXPECT_TRUE(std::ranges::equal(v2.block(BlockId::PsuTexts), start.block(BlockId::PsuTexts)));
    EXPECT_TRUE(std::ranges::equal(v2.block(BlockId::Options), file_image.block(BlockId::Options)));
    EXPECT_TRUE(std::ranges::equal(v2.block(BlockId::Common), file_image.block(BlockId::Common)));

    ConfigImage v3 = start;
    const kvx::Result result = kvx::decode(file_of_version(file_image, 3), v3);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.detail, "3.2");
    EXPECT_EQ(v3.power_supply_kind(), 1);
    EXPECT_TRUE(std::ranges::equal(v3.block(BlockId::PsuTexts), file_image.block(BlockId::PsuTexts)));
    EXPECT_EQ(v3.block(BlockId::PsuMessages)[84], file_image.block(BlockId::PsuMessages)[84]);
    EXPECT_TRUE(std::ranges::equal(v3.block(BlockId::ExtendedInputs), start.block(BlockId::ExtendedInputs)));
    EXPECT_TRUE(std::ranges::equal(v3.block(BlockId::Modem), start.block(BlockId::Modem)));
    EXPECT_EQ(v3.ps_variant(), start.ps_variant());

    ConfigImage v5 = start;
    ASSERT_TRUE(kvx::decode(file_of_version(file_image, 5), v5).ok);
    EXPECT_TRUE(std::ranges::equal(v5.block(BlockId::ExtendedInputs).first(480),
                                   file_image.block(BlockId::ExtendedInputs).first(480)));
    EXPECT_TRUE(std::ranges::equal(v5.block(BlockId::Phones).first(224), file_image.block(BlockId::Phones).first(224)));
    EXPECT_TRUE(std::ranges::equal(v5.block(BlockId::Phones).subspan(224), start.block(BlockId::Phones).subspan(224)));
    EXPECT_TRUE(std::ranges::equal(v5.block(BlockId::Gateway), start.block(BlockId::Gateway)));
}

TEST(KvxDecode, LowTemperatureTextIsStoredTwiceAndTheSecondCopyWins)
{
    // The low-temperature text is stored once and again 44 bytes later, after the high text.
    // Changing the later copy to "law" shows it is the one decoded.
    ConfigImage saved = random_image(5, 8);
    const auto set = [](ConfigImage& image, std::size_t slot, std::string_view text) {
        image.record(BlockId::OneWireTexts, slot).set_text(slot::onewire_text, text);
    };
    set(saved, 0, "high");
    set(saved, 1, "low");
    set(saved, 2, "sensor failure");
    // Packing puts the texts into their packed messages, which the file also carries.
    repack_messages(saved, CodePage::standard());
    Bytes bytes = kvx::encode(saved);
    const std::string_view low = "low";
    // The first place the file holds "low" marks the first copy.
    const auto low_first = std::search(bytes.begin(), bytes.end(), low.begin(), low.end()) - bytes.begin();
    ASSERT_EQ(bytes[static_cast<std::size_t>(low_first) + 44], 'l');  // low, high, low again
    bytes[static_cast<std::size_t>(low_first) + 44 + 1] = 'a';

    // Slot 2 is set to a text that must not survive, because the failure text is taken from the
    // file's packed message.
    ConfigImage loaded = random_image(5, 9);
    set(loaded, 2, "kept");
    ASSERT_TRUE(kvx::decode(bytes, loaded).ok);
    const auto text = [&](std::size_t slot) {
        return std::as_const(loaded).record(BlockId::OneWireTexts, slot).text(slot::onewire_text);
    };
    EXPECT_EQ(text(0), "high");
    EXPECT_EQ(text(1), "law");
    // The edit broke our extension: the text comes from the packed message, not from before.
    EXPECT_EQ(text(2), "sensor failure");
}

TEST(KvxDecode, RefusedFilesChangeNothing)
{
    const ConfigImage file_image = random_image(5, 10);
    struct Case {
        const char* what;
        Bytes bytes;
        int message;
    };
    // Each case starts from a full encoding and damages it one way. Short files and unknown models
    // give a read error, and version 11 gives a version error. A model-5 file of version 8 reports
    // no message id (-1).
    std::vector<Case> cases;
    cases.push_back({"one byte short", kvx::encode(file_image), ids::kFileReadError});
    cases.back().bytes.pop_back();
    cases.push_back({"ends inside the object description", kvx::encode(file_image), ids::kFileReadError});
    cases.back().bytes.resize(1500);
    cases.push_back({"shorter than the old format", kvx::encode(file_image), ids::kFileReadError});
    cases.back().bytes.resize(500);
    cases.push_back({"version 11", kvx::encode(file_image), ids::kIncorrectFileVersion});
    cases.back().bytes[kVersionAt] = 11;
    cases.push_back({"unknown model", kvx::encode(file_image), ids::kFileReadError});
    cases.back().bytes[kModelAt] = 9;
    cases.push_back({"model 5 in a version-8 file", file_of_version(file_image, 8), -1});

    for (const Case& c : cases) {
        // A target of another model and seed, so a decode that wrote anything would show in the
        // comparison.
        ConfigImage image = random_image(3, 11);
        const ConfigImage before = image;
        const kvx::Result result = kvx::decode(c.bytes, image);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(image, before) << c.what;
    }
    // A model-5 file of version 8 is refused through an error box with its own text. The short
    // file's detail counts the bytes found against the bytes expected.
    ConfigImage image;
    const kvx::Result old_model5 = kvx::decode(file_of_version(file_image, 8), image);
    EXPECT_TRUE(old_model5.error_box);
    EXPECT_EQ(old_model5.detail, kvx::kOldModel5FileText);
    EXPECT_NE(kvx::decode(cases.front().bytes, image).detail.find("7689 of its 7690"), std::string::npos);
}

// A model-5 load sets the extended input count from the keypad displays: 10 with only keypad 1
// present. A model-2 load sets 8, whatever count the image had before.
TEST(KvxDecode, Model5InputCountFollowsTheKeypadDisplays)
{
    ConfigImage saved = random_image(5, 12);
    saved.set_keypad_present(1, true);
    saved.set_keypad_present(2, false);
    ConfigImage loaded;
    loaded.set_extended_input_count(12);
    ASSERT_TRUE(kvx::decode(kvx::encode(saved), loaded).ok);
    EXPECT_EQ(loaded.extended_input_count(), 10);

    ConfigImage model2;
    model2.set_extended_input_count(12);
    ASSERT_TRUE(kvx::decode(kvx::encode(random_image(2, 13)), model2).ok);
    EXPECT_EQ(model2.extended_input_count(), 8);
}

// The file keeps the power-supply texts, not their packed records: a load makes the records
// from the texts, so that a write sends the messages even when no unit is selected.
TEST(KvxDecode, PowerSupplyRecordsAreMadeFromTheTextsKept)
{
    ConfigImage saved;
    initialise_model(saved, 2);
    for (std::size_t n = 0; n < 7; ++n)
        saved.record(BlockId::PsuTexts, n).set_text(slot::psu_text, "Zasilacz " + std::to_string(n) + "ab");
    ConfigImage loaded = random_image(2, 20);
    ASSERT_TRUE(kvx::decode(kvx::encode(saved), loaded).ok);
    for (std::size_t n = 0; n < 7; ++n) {
        const auto record = std::as_const(loaded).record(BlockId::PsuMessages, n);
        EXPECT_EQ(record.get(psu_message::length), 11u) << n;
        EXPECT_EQ(record.get(psu_message::packed_length), 10u) << n;
        // The first packed byte holds the first character's seven bits, with bit 0 of the second
        // character in bit 7, as in 7-bit packing: 'Z' | 0x80.
        EXPECT_EQ(record.bytes(psu_message::packed)[0], 'Z' | ('a' << 7 & 0xFF)) << n;
    }
}

// Bytes of a model-5 module that the layout's own fields do not hold.
struct Carried {
    const char* what;
    BlockId block;
    std::size_t from;
    std::size_t to;
};

const Carried kCarried[] = {
    {"inputs 9-12", BlockId::ExtendedInputs, 480, 720},
    {"keypad tamper options after the timers", BlockId::Timers, 20, 28},
    {"options-2 byte", BlockId::Options2, 0, 1},
    {"1-Wire sensor-failure text", BlockId::OneWireTexts, 44, 66},
    {"input texts past the 640 bytes", BlockId::ExtendedInputTexts, 640, 960},
};

// Writes recognisable values into every range of kCarried. Inputs get 3i+1 and the timers tail
// 0x40+i. Options-2 gets 0xA5, slot 2 gets the failure text and slots 16-23 get the texts expected
// in bytes 640-960.
void set_beyond_the_layout(ConfigImage& image)
{
    const auto inputs = image.block(BlockId::ExtendedInputs).subspan(480);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = static_cast<std::uint8_t>(3 * i + 1);
    const auto tail = image.block(BlockId::Timers).subspan(20);
    for (std::size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<std::uint8_t>(0x40 + i);
    image.view(BlockId::Options2).set(slot::options2, 0xA5);
    image.record(BlockId::OneWireTexts, 2).set_text(slot::onewire_text, "Awaria czujnika 1W!!");
    for (std::size_t n = 16; n < 24; ++n)  // 20 characters, the most a message keeps
        image.record(BlockId::ExtendedInputTexts, n).set_text(slot::extended_input_text,
                                                              "Powrot wejscia nr " + std::to_string(n));
}

// Where fields 41 and 42 start in a file: after the sections up to version 5 and fields 34-40.
constexpr std::size_t kCallMasksAt = 3916 + 1028;
// Each mask field is 256 bytes: 32 bytes of masks, then 224 reserved bytes that carry the
// extension.
constexpr std::size_t kSmsMasksAt = kCallMasksAt + 256;

// A model-5 file carries those bytes in the reserved bytes of the mask fields, and a load
// takes them back only from an extension that is ours and belongs to the rest of the file.
TEST(KvxExtension, ModuleBytesBeyondTheLayoutComeBackOnlyFromAnIntactFile)
{
    // Version 5 ends at byte 3916, where the call masks field starts after the 1028 bytes of
    // fields 34-40.
    ASSERT_EQ(kvx::file_size(5), 3916u);
    ConfigImage saved = random_image(5, 30);
    saved.set_keypad_present(1, true);
    saved.set_keypad_present(2, true);
    // Refreshed after the present flags change, so the records match what a load will rebuild.
    refresh_keypad_state(saved, false);
    set_beyond_the_layout(saved);
    repack_messages(saved, CodePage::standard());
    const Bytes file = kvx::encode(saved);
    ASSERT_EQ(file.size(), kvx::kCurrentSize);
    // Readers of the layout still find the masks where they were.
    EXPECT_TRUE(std::ranges::equal(std::span(file).subspan(kCallMasksAt, 32),
                                   saved.block(BlockId::PhoneMasks).first(32)));
    EXPECT_TRUE(std::ranges::equal(std::span(file).subspan(kSmsMasksAt, 32),
                                   saved.block(BlockId::PhoneMasks).subspan(32)));

    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        bool restored;
    };
    // Leaves the 32 mask bytes and zeroes the 224 reserved bytes after each.
    const auto zero_reserved = [](Bytes& bytes) {
        std::fill_n(bytes.begin() + kCallMasksAt + 32, 224, 0);
        std::fill_n(bytes.begin() + kSmsMasksAt + 32, 224, 0);
    };
    // Only an untouched file gives its bytes back. Changing a byte elsewhere, damaging the
    // extension or zeroing the reserved bytes all make the load ignore the extension.
    const Case cases[] = {
        {"as written", [](Bytes&) {}, true},
        {"a setting changed by a program that copies the reserved bytes", [](Bytes& b) { b[600] ^= 1; }, false},
        {"the object description changed", [](Bytes& b) { b[995] = 'X'; }, false},
        {"a byte of the extension damaged", [](Bytes& b) { b[kSmsMasksAt + 100] ^= 0x10; }, false},
        {"the reserved bytes zeroed, as another writer leaves them", zero_reserved, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = file;
        c.edit(bytes);
        // A target from another seed, so ranges not taken from the file still show its own bytes.
        ConfigImage loaded = random_image(5, 31);
        const ConfigImage before = loaded;
        ASSERT_TRUE(kvx::decode(bytes, loaded).ok);
        for (const Carried& piece : kCarried) {
            // Without the extension the failure text still comes back, from its packed message.
            const bool from_packed = piece.block == BlockId::OneWireTexts;
            const ConfigImage& expected = c.restored || from_packed ? saved : before;
            EXPECT_TRUE(std::ranges::equal(loaded.block(piece.block).subspan(piece.from, piece.to - piece.from),
                                           expected.block(piece.block).subspan(piece.from, piece.to - piece.from)))
                << piece.what;
        }
        if (c.restored) {
            // A restored file must also encode to exactly the bytes it was read from.
            EXPECT_EQ(kvx::encode(loaded), file);
        }
    }
}

// The sensor-failure message of a file that lacks our extension survives load, gather and save;
// with the extension the stored plain text is taken as it stands, not the packed message.
TEST(KvxExtension, SensorFailureMessageKeptWithOrWithoutTheExtension)
{
    const auto failure_text = [](const ConfigImage& image) {
        return image.record(BlockId::OneWireTexts, 2).text(slot::onewire_text);
    };
    ConfigImage saved = random_image(5, 50);
    saved.record(BlockId::OneWireTexts, 2).set_text(slot::onewire_text, "Czujnik 1-Wire padl");
    repack_messages(saved, CodePage::standard());
    // The packed failure message runs from its length field to the end of the 1-Wire block.
    const auto packed = [](const ConfigImage& image) {
        return Bytes(image.block(BlockId::OneWire).begin() + onewire::failure_packed_length.offset,
                     image.block(BlockId::OneWire).end());
    };
    const Bytes without_extension = [&] {
        Bytes bytes = kvx::encode(saved);
        // Breaking the tag makes the load treat the file as one without the extension.
        bytes[kCallMasksAt + 32] = 0;  // the first byte of our tag
        return bytes;
    }();
    ConfigImage loaded = random_image(5, 51);
    ASSERT_TRUE(kvx::decode(without_extension, loaded).ok);
    EXPECT_EQ(failure_text(loaded), "Czujnik 1-Wire padl");
    // Repacking, as a gather does, must give the packed message of the original.
    repack_messages(loaded, CodePage::standard());
    EXPECT_EQ(packed(loaded), packed(saved));
    ConfigImage reloaded = random_image(5, 52);
    // A second save and load must keep both the text and its packed form.
    ASSERT_TRUE(kvx::decode(kvx::encode(loaded), reloaded).ok);
    EXPECT_EQ(failure_text(reloaded), "Czujnik 1-Wire padl");
    EXPECT_EQ(packed(reloaded), packed(saved));

    // A text the packed message does not hold (edited since the last gather) comes back as stored.
    saved.record(BlockId::OneWireTexts, 2).set_text(slot::onewire_text, "Edited, not packed");
    ConfigImage extended = random_image(5, 53);
    ASSERT_TRUE(kvx::decode(kvx::encode(saved), extended).ok);
    EXPECT_EQ(failure_text(extended), "Edited, not packed");
}

// Models whose modules hold nothing beyond the layout write the reserved bytes as zeros.
TEST(KvxExtension, OtherModelsLeaveTheReservedBytesZero)
{
    for (int model = 0; model < kModelCount; ++model) {
        // Models with accessory blocks are skipped; they are the ones that may carry an extension.
        if (model_info(model).accessory_blocks)
            continue;
        ConfigImage image = random_image(model, 40u + static_cast<unsigned>(model));
        // Bytes past the layout are filled on purpose, to show that these models do not write them
        // out.
        set_beyond_the_layout(image);
        const Bytes bytes = kvx::encode(image);
        EXPECT_TRUE(std::all_of(bytes.begin() + kCallMasksAt + 32, bytes.begin() + kCallMasksAt + 256,
                                [](auto b) { return b == 0; }))
            << "model " << model;
        EXPECT_TRUE(std::all_of(bytes.begin() + kSmsMasksAt + 32, bytes.begin() + kSmsMasksAt + 256,
                                [](auto b) { return b == 0; }))
            << "model " << model;
    }
}

TEST_F(TemporaryFolder, LoadReportsAMissingFile)
{
    ConfigImage image;
    const kvx::Result result = kvx::load(folder_ / "missing.kvx", image);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, ids::kFileReadError);
}

// A save is made first, and a second save is then made to fail. The old file must survive
// unchanged, with no second file left in the folder.
TEST_F(TemporaryFolder, FailedSaveKeepsTheOldFile)
{
    const auto path = folder_ / "config.kvx";
    ASSERT_TRUE(kvx::save(path, random_image(2, 14)).ok);
    const Bytes old_bytes = read_file(path);

    // A child limited to 4000-byte files cannot write the 7690 bytes of a new one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes an oversized write fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4000, 4000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits 0 only when the save failed with the saving error and a detail. _exit
        // skips the test framework's shutdown in the child.
        const kvx::Result result = kvx::save(path, random_image(5, 15));
        ::_exit(!result.ok && result.message == ids::kFileSavingError && !result.detail.empty() ? 0 : 1);
    }
    // A child that hangs is killed at the time-out and counts as failed (-1).
    EXPECT_EQ(test::detail::wait_exit(child, std::chrono::seconds(10)), 0);
    // The failed save must leave the earlier file byte for byte.
    EXPECT_EQ(read_file(path), old_bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);  // no temporary left

    // A save into a folder that does not exist fails with the same saving error.
    const kvx::Result into_missing_folder = kvx::save(folder_ / "no" / "such.kvx", random_image(2, 16));
    EXPECT_FALSE(into_missing_folder.ok);
    EXPECT_EQ(into_missing_folder.message, ids::kFileSavingError);
}

}  // namespace
}  // namespace lumtar
