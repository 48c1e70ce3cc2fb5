/*
 * Tests the firmware file format from end to end. parse_firmware turns received bytes into a
 * FirmwareFile or a FirmwareFault, and serialize_firmware writes a parsed file back out.
 * check_firmware and load_firmware_file turn a parse into log lines whose keys depend on where the
 * file came from. FirmwareStore guards the loaded file while an update runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/FirmwareSink.h"
#include "firmware/FirmwareStore.h"
#include "firmware/FirmwareFiles.h"
#include "support/RecordingObserver.h"

namespace lumtar {
namespace {

using firmware_test::counting_image;
using firmware_test::firmware_bytes;
using test::first_keys;

TEST(FirmwareFile, EmptyImageNeedsCrcZero)
{
    // A file with no image is the smallest one: 8 signature bytes, 40 description bytes, 10
    // version bytes, the type byte and two CRC bytes make 61. The CRC-16/XMODEM of no bytes is 0.
    const auto bytes = firmware_bytes({}, 5);
    ASSERT_EQ(bytes.size(), 61u);
    const ParsedFirmware parsed = parse_firmware(bytes);
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.file->image.empty());
    EXPECT_EQ(parsed.file->stored_crc, 0);

    // Byte 59 is the low CRC byte, right after the type byte at 58. Setting it to 1 stores a CRC
    // of 1 against a computed CRC of 0.
    auto spoiled = bytes;
    spoiled[59] = 1;
    EXPECT_EQ(parse_firmware(spoiled).fault, FirmwareFault::BadChecksum);
}

TEST(FirmwareFile, SignatureIsJudgedOnBytesTwoAndSevenOnly)
{
    struct Case {
        const char* header;
        bool accepted;
    };
    // A header is accepted when byte 2 is 'x' or byte 7 is 'h', whatever the other six bytes hold.
    // The upper-case 'X' and 'H' do not count.
    const Case cases[] = {
        {"kvxflash", true},  {"\0\0x\0\0\0\0\0", true}, {"\0\0\0\0\0\0\0h", true},
        {"KVXFLASh", true},  {"\0\0\0\0\0\0\0\0", false}, {"kvXflasH", false},
    };
    for (const Case& c : cases) {
        auto bytes = firmware_bytes(counting_image(10), 5);
        std::copy_n(c.header, 8, bytes.begin());
        const ParsedFirmware parsed = parse_firmware(bytes);
        EXPECT_EQ(parsed.file.has_value(), c.accepted) << std::string(c.header, 8);
        if (!c.accepted) {
            EXPECT_EQ(parsed.fault, FirmwareFault::BadSignature);
        }
    }
}

TEST(FirmwareFile, SizesOutsideTheBufferAreRefused)
{
    // Sixty bytes is one short of the empty-image file. The largest image accepted is 512000
    // bytes, so one more byte is refused.
    EXPECT_EQ(parse_firmware(std::vector<std::uint8_t>(60, 'h')).fault, FirmwareFault::TooShort);
    EXPECT_EQ(parse_firmware(firmware_bytes(counting_image(512001), 5)).fault, FirmwareFault::TooLong);
    EXPECT_TRUE(parse_firmware(firmware_bytes(counting_image(512000), 120)).file);
}

TEST(FirmwareFile, TextsShowAtMost39And9Characters)
{
    // Both text fields are filled to the last byte here, so each shown text must stop one byte
    // short of its field.
    const FirmwareFile file =
        *parse_firmware(firmware_bytes({1, 2}, 5, std::string(40, 'D'), std::string(10, 'V'))).file;
    EXPECT_EQ(file.description_text(), std::string(39, 'D'));
    EXPECT_EQ(file.version_text(), std::string(9, 'V'));
}

TEST(FirmwareFile, SavedFileIsTheReceivedOneButForTheTwoZeroedBytes)
{
    auto received = firmware_bytes(counting_image(300), 110, std::string(40, 'D'), std::string(10, 'V'));
    received[1] = 'X';  // header bytes that the signature test does not judge travel unchanged
    const std::vector<std::uint8_t> saved = serialize_firmware(*parse_firmware(received).file);
    ASSERT_EQ(saved.size(), received.size());
    // Index 347 is the last description byte (8 + 300 + 39), and 357 is the last version byte.
    // Byte 1, set to 'X' above, must come back unchanged.
    const std::size_t description_end = 8 + 300 + 39;
    const std::size_t version_end = description_end + 10;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i == description_end || i == version_end)
            EXPECT_EQ(saved[i], 0) << i;
        else
            EXPECT_EQ(saved[i], received[i]) << i;
    }
}

TEST(FirmwareFile, TypeByteChoosesTheDialect)
{
    EXPECT_TRUE(firmware_test::firmware({}, 110).packet_dialect());
    EXPECT_FALSE(firmware_test::firmware({}, 109).packet_dialect());
}

TEST(FirmwareLoad, LogLinesOfEachSourceAndFault)
{
    // The disk log reports the size after the read line. The server log reports the file size and
    // checksum after the texts instead.
    const auto good = firmware_bytes(counting_image(300), 5, "Opis", "4.12");
    const FirmwareLoad disk = check_firmware(good, FirmwareSource::Disk);
    ASSERT_TRUE(disk.file);
    EXPECT_EQ(first_keys(disk.log),
              (std::vector<int>{ids::kProgramFileRead, ids::kSize, ids::kDescription, ids::kVersion}));
    Catalogue catalogue;
    catalogue.set_language(2);
    EXPECT_EQ(disk.log[1].render(catalogue), "Size:300 bytes");
    EXPECT_EQ(disk.log[2].render(catalogue), "Description:Opis");

    const FirmwareLoad server = check_firmware(good, FirmwareSource::Server);
    EXPECT_EQ(first_keys(server.log), (std::vector<int>{ids::kProgramFileRead, ids::kDescription, ids::kVersion,
                                                        ids::kFileSize, ids::kChecksum}));
    char crc[16];
    std::snprintf(crc, sizeof crc, "Checksum:%04X", server.file->stored_crc);
    EXPECT_EQ(server.log[4].render(catalogue), crc);

    // The same fault gets a different key by source: from disk it is not a config file, and from
    // the server it is a loading error.
    auto unsigned_file = good;
    std::fill_n(unsigned_file.begin(), 8, 0);
    EXPECT_EQ(first_keys(check_firmware(unsigned_file, FirmwareSource::Disk).log),
              std::vector<int>{ids::kNotConfigFile});
    EXPECT_EQ(first_keys(check_firmware(unsigned_file, FirmwareSource::Server).log),
              std::vector<int>{ids::kFileLoadingError});
    auto damaged = good;
    // Byte 20 lies inside the image (bytes 8 to 307). Flipping a bit there changes the computed
    // CRC but not the stored one.
    damaged[20] ^= 1;
    EXPECT_EQ(first_keys(check_firmware(damaged, FirmwareSource::Server).log),
              std::vector<int>{ids::kChecksumFileDamaged});
    EXPECT_EQ(first_keys(check_firmware(std::vector<std::uint8_t>(10), FirmwareSource::Disk).log),
              std::vector<int>{ids::kFirmwareTooShort});
}

TEST(FirmwareLoad, FilesFromDisk)
{
    const auto folder = std::filesystem::temp_directory_path() / ("lumtar-fw-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
        return folder / name;
    };
    EXPECT_TRUE(load_firmware_file(write("good.flsh", firmware_bytes(counting_image(100), 5))).file);
    EXPECT_EQ(first_keys(load_firmware_file(folder / "missing.flsh").log), std::vector<int>{ids::kErrorReadingFile});
    // 512062 bytes is one over the largest file: 512000 image bytes plus the 61 fixed bytes.
    EXPECT_EQ(first_keys(load_firmware_file(write("long.flsh", std::vector<std::uint8_t>(512062, 'h'))).log),
              std::vector<int>{ids::kFirmwareTooLong});
    std::filesystem::remove_all(folder);
}

TEST(FirmwareStore, LoadsAreRefusedWhileAnUpdateRuns)
{
    // An empty store cannot start an update. While an update runs, replace is refused and the file
    // stays. Only after finish_update can the file be dropped.
    FirmwareStore store;
    EXPECT_FALSE(store.begin_update());
    ASSERT_TRUE(store.replace(firmware_test::firmware({1, 2, 3}, 5)));
    ASSERT_TRUE(store.begin_update());
    EXPECT_FALSE(store.replace(std::nullopt));
    EXPECT_TRUE(store.loaded());
    store.finish_update();
    EXPECT_TRUE(store.replace(std::nullopt));
    EXPECT_FALSE(store.loaded());
}

}  // namespace
}  // namespace lumtar
