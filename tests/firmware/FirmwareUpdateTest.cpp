/*
 * Runs whole firmware updates through UpdateRig against a simulated bootloader in virtual time,
 * covering both the packet dialect and the page dialect. Each case sets the type the bootloader
 * accepts and a BootFault. It then checks the UpdateOutcome, the log lines in order, the
 * bootloader's memory and that the store has left its update state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/MessageKeys.h"
#include "config/Crc16.h"
#include "firmware/FirmwareFiles.h"
#include "firmware/PageGeometry.h"
#include "firmware/ScriptedChannel.h"
#include "firmware/UpdateRig.h"

namespace lumtar {
namespace {

using firmware_test::counting_image;
using firmware_test::firmware;
using firmware_test::UpdateRig;
using sim::BootDialect;
using sim::BootFault;
using Lines = std::vector<std::string>;

// Expected keyed log lines are written as the message id in decimal, so they can share a list with
// literal lines such as kFailed.
std::string key(int ids)
{
    return std::to_string(ids);
}

sim::BootOptions bootloader(BootDialect dialect, std::uint8_t type, BootFault fault = BootFault::None)
{
    sim::BootOptions options;
    options.dialect = dialect;
    options.accepted_type = type;
    options.fault = fault;
    return options;
}

// The image as the page dialect sends it: padded with 0xFF to whole pages.
std::vector<std::uint8_t> paged(std::vector<std::uint8_t> image, std::uint8_t type)
{
    // The length comes from page_geometry for the type byte, so this helper is only used with
    // types that have a layout.
    image.resize(static_cast<std::size_t>(page_geometry(type)->bytes()), 0xFF);
    return image;
}

const std::string kStart = key(ids::kStartBootloader);
const std::string kStarted = key(ids::kUpdatingStarted);
const std::string kFailed = "Błąd uaktualnienienia oprogramowania";

TEST(PacketUpdate, OutcomesAgainstTheBootloader)
{
    struct Case {
        const char* name;
        std::uint8_t accepted;
        BootFault fault;
        UpdateOutcome outcome;
        Lines log;
    };
    const Case cases[] = {
        {"written", 110, BootFault::None, UpdateOutcome::Updated, {kStart, kStarted, key(ids::kUpdateCompleted)}},
        {"silent", 110, BootFault::Silence, UpdateOutcome::BootloaderSilent, {kStart, key(ids::kBootloaderSilent)}},
        {"other hardware", 111, BootFault::None, UpdateOutcome::WrongHardware,
         {kStart, kStarted, key(ids::kWrongHardware), key(ids::kUpdateImpossible)}},
        {"data packet NAK'd", 110, BootFault::NakOnce, UpdateOutcome::TransferFailed,
         {kStart, kStarted, "Nieudane wyslanie pakietu danych", kFailed}},
        {"status reply damaged", 110, BootFault::BadChecksumOnce, UpdateOutcome::TransferFailed,
         {kStart, kStarted, "Nieudane odebranie pakietu", "Nieudane wyslanie polecenia DOWNLOAD", kFailed}},
        {"status failure", 110, BootFault::StatusFail, UpdateOutcome::TransferFailed,
         {kStart, kStarted, "Failed to get download command Return Code:65", "Nieudane wyslanie pakietu danych",
          kFailed}},
    };
    const auto image = counting_image(1000);
    for (const Case& c : cases) {
        // Each case gets a fresh rig with a type-110 file, so a bootloader accepting 111 reports
        // other hardware.
        UpdateRig rig(bootloader(BootDialect::Packet, c.accepted, c.fault), firmware(image, 110));
        EXPECT_EQ(rig.run(), c.outcome) << c.name;
        EXPECT_EQ(rig.sink.texts(), c.log) << c.name;
        // In every outcome the running flag goes on once and off once, and the normal port is open
        // again afterwards.
        EXPECT_EQ(rig.sink.running, (std::vector<bool>{true, false})) << c.name;
        EXPECT_TRUE(rig.port->is_open()) << c.name;
        EXPECT_FALSE(rig.store.updating()) << c.name;
        // The gauge is read before each 64-byte packet. Before the sixteenth packet, 15 × 64 = 960
        // bytes are sent, and 960 × 100 / 1000 = 96.
        if (c.outcome == UpdateOutcome::Updated) {
            EXPECT_EQ(rig.bootloader.memory(), image);
            EXPECT_TRUE(rig.bootloader.finished());
            EXPECT_EQ(rig.observer.snapshot().gauges.back(), 96);  // 960 of 1000 bytes before the last packet
        }
    }
}

TEST(PacketUpdate, EveryCallIsAnsweredOnceAndTheTypeByteFollowsTheStart)
{
    auto device = std::make_unique<firmware_test::ScriptedDevice>();
    const auto line = device->line;
    // Each 'E' is answered once with 'e', and the stray 'x' gets no answer. 'B' gets 'b' followed
    // at once by the type byte 120. The '?' that follows is not taken as acceptance.
    line->script = {'E', 'E', 'x', 'E', 'B', '?'};
    UpdateRig rig(bootloader(BootDialect::Packet, 110, BootFault::Silence), firmware({1}, 120),
                  [&device] { return std::move(device); });
    EXPECT_EQ(rig.run(), UpdateOutcome::WrongHardware);
    EXPECT_EQ(line->written, (std::vector<std::uint8_t>{'e', 'e', 'e', 'b', 120}));
}

TEST(PacketUpdate, AChannelThatCannotOpenIsLoggedAndThePortReopened)
{
    UpdateRig rig(bootloader(BootDialect::Packet, 110), firmware({1}, 110), [] {
        auto busy = std::make_unique<firmware_test::ScriptedDevice>();
        // open returns EBUSY, so the update stops with a single log line and must still reopen the
        // normal port.
        busy->open_error = EBUSY;
        return busy;
    });
    EXPECT_EQ(rig.run(), UpdateOutcome::PortNotOpened);
    EXPECT_EQ(rig.sink.texts(), Lines{key(ids::kBootPortNotOpened)});
    EXPECT_TRUE(rig.port->is_open());
}

TEST(PageUpdate, OutcomesAgainstTheBootloader)
{
    // Each refused page write logs this pair of lines. A page refused every time yields ten pairs
    // before the update gives up.
    const std::string kRejected[] = {key(ids::kPageWriteError), key(ids::kRepeatedWrite)};
    Lines ten_rejections;
    for (int i = 0; i < 10; ++i)
        ten_rejections.insert(ten_rejections.end(), std::begin(kRejected), std::end(kRejected));
    const std::string kMenu = key(ids::kRunQuiloUpdate);
    const Lines kDone = {key(ids::kUpdateSuccessful), key(ids::kFlashingCompleted)};

    struct Case {
        const char* name;
        std::uint8_t accepted;
        BootFault fault;
        UpdateOutcome outcome;
        Lines log;
    };
    Lines rejected_once = {kMenu, kStarted, kRejected[0], kRejected[1], kDone[0], kDone[1]};
    Lines rejected_always = {kMenu, kStarted};
    rejected_always.insert(rejected_always.end(), ten_rejections.begin(), ten_rejections.end());
    rejected_always.push_back(key(ids::kUpdateUnsuccessful));
    rejected_always.push_back(key(ids::kContactService));
    const Case cases[] = {
        {"written", 100, BootFault::None, UpdateOutcome::Updated, {kMenu, kStarted, kDone[0], kDone[1]}},
        {"CRC wrong once", 100, BootFault::CrcOnce, UpdateOutcome::Updated, rejected_once},
        {"CRC always wrong", 100, BootFault::CrcAlways, UpdateOutcome::TransferFailed, rejected_always},
        {"late S", 100, BootFault::LateRequest, UpdateOutcome::Updated, {kMenu, kStarted, kDone[0], kDone[1]}},
        {"silent", 100, BootFault::Silence, UpdateOutcome::BootloaderSilent, {kMenu, key(ids::kBootloaderSilent)}},
        {"other hardware", 10, BootFault::None, UpdateOutcome::WrongHardware,
         {kMenu, kStarted, key(ids::kWrongHardware), key(ids::kUpdateImpossible)}},
    };
    const auto image = counting_image(3000);
    for (const Case& c : cases) {
        UpdateRig rig(bootloader(BootDialect::Page, c.accepted, c.fault), firmware(image, 100));
        EXPECT_EQ(rig.run(), c.outcome) << c.name;
        EXPECT_EQ(rig.sink.texts(), c.log) << c.name;
        EXPECT_FALSE(rig.store.updating()) << c.name;
        if (c.outcome == UpdateOutcome::Updated) {
            // The last page is filled with 0xFF, so memory matches the padded image rather than
            // the raw one.
            EXPECT_EQ(rig.bootloader.memory(), paged(image, 100)) << c.name;
        }
    }
}

// A program held up before it listens finds several calls waiting, and a call may cross the
// type byte on the wire: neither is the bootloader's answer to the type byte.
TEST(PageUpdate, CallsWaitingOrCrossingTheTypeByteAreNotItsAnswer)
{
    const auto image = counting_image(600);
    // With the wire's time modelled, some of these starts send the type byte while a call is on
    // its way.
    for (const bool wire : {false, true}) {
        // late_ms steps by 3 from 0 up to 120, then makes one step of 880 to reach 1000.
        for (std::uint64_t late_ms = 0; late_ms <= 1000; late_ms += late_ms < 120 ? 3 : 880) {
            sim::BootOptions options = bootloader(BootDialect::Page, 100);
            if (wire)
                options.wire_baud = 9600;
            UpdateRig rig(options, firmware(image, 100));
            // Advancing the clock before run lets the bootloader's calls pile up before the
            // updater listens.
            rig.clock.advance(late_ms);
            EXPECT_EQ(rig.run(), UpdateOutcome::Updated) << late_ms << (wire ? " on the wire" : "");
            EXPECT_EQ(rig.bootloader.memory(), paged(image, 100)) << late_ms;
        }
    }
    // Even after a delay, a waiting call must not pass for acceptance, so a type-10 bootloader
    // still yields WrongHardware.
    UpdateRig other(bootloader(BootDialect::Page, 10), firmware(image, 100));
    other.clock.advance(300);
    EXPECT_EQ(other.run(), UpdateOutcome::WrongHardware);
}

TEST(PageUpdate, PowerCycleInstructionsComeFiveSecondsApart)
{
    // For these types the log opens with four power-cycle instructions, instead of the
    // kRunQuiloUpdate line used for type 100.
    for (const std::uint8_t type : {5, 10, 19}) {
        const auto image = counting_image(500);
        UpdateRig rig(bootloader(BootDialect::Page, type), firmware(image, type));
        EXPECT_EQ(rig.run(), UpdateOutcome::Updated);
        EXPECT_EQ(rig.sink.texts(),
                  (Lines{key(ids::kTurnOffSupply), key(ids::kHoldPrButton), key(ids::kTurnOnSupply),
                         key(ids::kKeepButtonPressed), kStarted, key(ids::kUpdateSuccessful),
                         key(ids::kFlashingCompleted), key(ids::kPushPrToResume)}));
        const auto& t = rig.sink.times;
        EXPECT_EQ(t[1] - t[0], 5000u);
        EXPECT_EQ(t[2] - t[1], 5000u);
        EXPECT_EQ(t[3] - t[2], 5000u);
        EXPECT_EQ(rig.bootloader.memory(), paged(image, type)) << int(type);
        EXPECT_EQ(rig.observer.snapshot().statuses.back().first_key(), ids::kWaitingForModule);
    }
}

TEST(PageUpdate, TypeBytesWithoutPageLayoutAreRefusedBeforeAnythingIsSent)
{
    // None of these types has a page layout. heard() staying at 0 shows the check comes before any
    // byte is sent.
    for (const std::uint8_t type : {3, 20, 99, 101, 109}) {
        UpdateRig rig(bootloader(BootDialect::Page, type), firmware({1, 2}, type));
        EXPECT_EQ(rig.run(), UpdateOutcome::NoPageLayout);
        EXPECT_EQ(rig.sink.texts(), Lines{key(ids::kNoPageLayout)});
        EXPECT_EQ(rig.bootloader.heard(), 0u) << int(type);
    }
}

TEST(PageGeometry, Table)
{
    struct Case {
        int type;
        int pages;
        int size;
    };
    const Case cases[] = {{0, 120, 128}, {2, 120, 128}, {4, 248, 128}, {5, 248, 128}, {6, 248, 256},
                          {10, 112, 64}, {19, 248, 256}, {100, 240, 256}};
    for (const Case& c : cases) {
        const auto geometry = page_geometry(static_cast<std::uint8_t>(c.type));
        ASSERT_TRUE(geometry) << c.type;
        EXPECT_EQ(geometry->pages, c.pages) << c.type;
        EXPECT_EQ(geometry->page_size, c.size) << c.type;
    }
    // Each byte is rotated left before the CRC: 0x81 counts as 0x03.
    EXPECT_EQ(page_crc(std::vector<std::uint8_t>{0x81, 0x40}), crc16_xmodem(std::vector<std::uint8_t>{0x03, 0x80}));
}

TEST(FirmwareUpdate, NothingLoadedNothingRuns)
{
    UpdateRig rig(bootloader(BootDialect::Page, 100), firmware({}, 100));
    // Clearing the store leaves nothing to send, so the run logs nothing and the bootloader hears
    // no byte.
    rig.store.replace(std::nullopt);
    EXPECT_EQ(rig.run(), UpdateOutcome::NoFirmware);
    EXPECT_TRUE(rig.sink.lines.empty());
    EXPECT_EQ(rig.bootloader.heard(), 0u);
}

}  // namespace
}  // namespace lumtar
