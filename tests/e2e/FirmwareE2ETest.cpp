/*
 * Drives the command-line tool end to end against a bootloader simulator and a local HTTP server
 * to check how it handles firmware. The fixture gives each test process its own temporary folder,
 * named with the process id, and its helpers write inputs into it and read results back. flash()
 * starts the simulator with a dump option and runs a confirmed flash of the built file. It then
 * stops the simulator and reads what the simulated bootloader stored, so every call reuses the
 * names image.flsh and dump. The tests cover file inspection, both bootloader dialects with
 * injected faults, refusal without confirmation, and server listing, download and update checks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "firmware/FirmwareFiles.h"
#include "support/CliRun.h"
#include "support/HttpTestServer.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::run_cli;
using test::SimProcess;

class FirmwareE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test binaries out of each other's folder. Tests within
        // one process reuse the same path in turn, because SetUp and TearDown bracket each test.
        folder_ = fs::temp_directory_path() / ("lumtar-fw-e2e-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    // remove_all deletes the folder together with every file the test wrote there, the dump
    // included.
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const Bytes& bytes)
    {
        const fs::path path = folder_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is handed to the CLI.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    Bytes read(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        // Reads the whole file into memory. A file that cannot be opened gives an empty vector,
        // because the stream fails at once.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // A flash run against a bootloader started with the options; what it received is kept.
    test::CliRun flash(const Bytes& file, const std::vector<std::string>& bootloader, Bytes& received)
    {
        // The caller's options are copied so the dump path can be appended without changing them.
        std::vector<std::string> options = bootloader;
        options.insert(options.end(), {"--boot-dump", path("dump")});
        SimProcess sim(LUMTAR_SIM, options);
        // --yes supplies the confirmation that NoUpdateWithoutConfirmation shows is otherwise
        // required before flashing.
        const test::CliRun run = run_cli({"flash", "--port", sim.device(), write("image.flsh", file), "--yes"});
        // The simulator is stopped before the dump is read, so the read comes after its run has
        // ended.
        sim.stop();
        // received is overwritten on every call, whether the run succeeded or failed.
        received = read("dump");
        return run;
    }

    fs::path folder_;
};

TEST_F(FirmwareE2E, InfoShowsTheFileOrWhyItIsRefused)
{
    // Type byte 110 must be reported as the packet dialect, and PacketDialect builds its file with
    // the same byte.
    const auto good = run_cli({"fw-info", write("a.flsh", firmware_test::firmware_bytes(Bytes(300, 7), 110, "Opis"))});
    EXPECT_EQ(good.exit_code, 0);
    EXPECT_NE(good.out.find("Size:300 bytes"), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("Description:Opis"), std::string::npos);
    EXPECT_NE(good.out.find("Type byte: 110 (packet dialect)"), std::string::npos);

    // The file is built with type byte 5, and one bit at offset 100 is flipped afterwards. fw-info
    // must then refuse it with exit code 1 and the checksum message on standard error rather than
    // standard output.
    auto damaged = firmware_test::firmware_bytes(Bytes(300, 7), 5);
    damaged[100] ^= 1;
    const auto refused = run_cli({"fw-info", write("b.flsh", damaged)});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("Checksum error, file damaged"), std::string::npos) << refused.err;
}

TEST_F(FirmwareE2E, PacketDialect)
{
    // In the packet dialect the bootloader must receive exactly these 5000 bytes, with no padding
    // added.
    const Bytes image = firmware_test::counting_image(5000);
    const Bytes file = firmware_test::firmware_bytes(image, 110);
    Bytes received;
    const auto done = flash(file, {"--boot", "packet"}, received);
    EXPECT_EQ(done.exit_code, 0) << done.output();
    EXPECT_NE(done.out.find("Update completed successfully"), std::string::npos) << done.output();
    EXPECT_EQ(received, image);

    struct Case {
        std::vector<std::string> bootloader;
        const char* line;
    };
    // Each setup must end the run with exit code 1 and its line on standard output. --boot-type
    // 111 gives the bootloader a type other than the file's 110, which must be refused as a
    // hardware mismatch.
    const Case cases[] = {
        {{"--boot", "packet", "--boot-fault", "nak-once"}, "Nieudane wyslanie pakietu danych"},
        {{"--boot", "packet", "--boot-fault", "status-fail"}, "Failed to get download command Return Code:65"},
        {{"--boot", "packet", "--boot-fault", "bad-checksum-once"}, "Nieudane odebranie pakietu"},
        {{"--boot", "packet", "--boot-type", "111"}, "Wrong hardware version"},
    };
    // received is reused across the cases and never compared here, since a failed transfer has no
    // expected content.
    for (const Case& c : cases) {
        const auto failed = flash(file, c.bootloader, received);
        EXPECT_EQ(failed.exit_code, 1) << c.line;
        EXPECT_NE(failed.out.find(c.line), std::string::npos) << failed.output();
    }
}

TEST_F(FirmwareE2E, PageDialect)
{
    const Bytes image = firmware_test::counting_image(3000);
    const Bytes file = firmware_test::firmware_bytes(image, 100);
    Bytes padded = image;
    // In the page dialect the bootloader must receive a fixed 240 pages of 256 bytes, 61440 bytes
    // in all: the 3000-byte image followed by 0xFF fill.
    padded.resize(240 * 256, 0xFF);
    // All three fault settings must still finish with the full padded image, while crc-always
    // below must end in failure.
    for (const char* fault : {"none", "crc-once", "late-s"}) {
        Bytes received;
        const auto done = flash(file, {"--boot", "page", "--boot-fault", fault}, received);
        EXPECT_EQ(done.exit_code, 0) << fault << done.output();
        EXPECT_NE(done.out.find("Flashing completed"), std::string::npos) << done.output();
        EXPECT_EQ(received, padded) << fault;
    }
    Bytes received;
    const auto failed = flash(file, {"--boot", "page", "--boot-fault", "crc-always"}, received);
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_NE(failed.out.find("Contact with service"), std::string::npos) << failed.output();
}

TEST_F(FirmwareE2E, NoUpdateWithoutConfirmation)
{
    // No --yes is passed, so the run must exit with code 1 without ever printing the procedure
    // prompt.
    SimProcess sim(LUMTAR_SIM, {"--boot", "page"});
    const auto unconfirmed =
        run_cli({"flash", "--port", sim.device(), write("c.flsh", firmware_test::firmware_bytes(Bytes(10, 1), 100))});
    EXPECT_EQ(unconfirmed.exit_code, 1);
    EXPECT_EQ(unconfirmed.out.find("Run the procedure"), std::string::npos) << unconfirmed.output();
}

TEST_F(FirmwareE2E, ServerListAndFile)
{
    test::HttpTestServer server;
    // The listing line is split on '#', and fw-list --json must give its third field as the file
    // name.
    server.route("/download/Flash/flashinfo.txt", {200, "Vexa4#4.12#v412.flsh#2024-01-05#new#\r\n"});
    const Bytes file = firmware_test::firmware_bytes(firmware_test::counting_image(800), 110);
    server.route("/download/Flash/v412.flsh", {200, std::string(file.begin(), file.end())});

    const auto list = run_cli({"fw-list", "--server", server.url(), "--json"});
    EXPECT_EQ(list.exit_code, 0) << list.output();
    EXPECT_NE(list.out.find("\"file\": \"v412.flsh\""), std::string::npos) << list.out;

    const auto got = run_cli({"fw-get", "--server", server.url(), "v412.flsh", "-o", path("got.flsh")});
    EXPECT_EQ(got.exit_code, 0) << got.output();
    EXPECT_NE(got.out.find("File loaded"), std::string::npos) << got.out;
    EXPECT_EQ(read("got.flsh"), file);  // the test file's texts leave their last bytes zero

    // A file with no route must fail with exit code 1 and leave no output file behind.
    const auto missing = run_cli({"fw-get", "--server", server.url(), "other.flsh", "-o", path("x.flsh")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("Error loading file"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(path("x.flsh")));
}

TEST_F(FirmwareE2E, UpdateCheckAnswersAndFailures)
{
    test::HttpTestServer server;
    // The served version 3.72 counts as newer while 3.71 counts as up to date, so the tool's own
    // version lies from 3.71 up to, but not including, 3.72. Both CR LF and bare LF line ends are
    // served.
    server.route("/download/Lumtar.inf", {200, "version=3.72\r\nurl=https://example.com/get\r\n"});
    const auto newer = run_cli({"update-check", "--server", server.url()});
    EXPECT_EQ(newer.exit_code, 0) << newer.output();
    EXPECT_NE(newer.out.find("3.72"), std::string::npos) << newer.out;
    EXPECT_NE(newer.out.find("https://example.com/get"), std::string::npos) << newer.out;

    // The same path is routed again with a new answer for the next run.
    server.route("/download/Lumtar.inf", {200, "version=3.71\n"});
    const auto same = run_cli({"update-check", "--server", server.url()});
    EXPECT_EQ(same.exit_code, 0) << same.output();
    EXPECT_NE(same.out.find("up to date"), std::string::npos) << same.out;

    // A 404 answer must make update-check fail with exit code 1 and a message on standard error.
    server.route("/download/Lumtar.inf", {404, "gone"});
    const auto missing = run_cli({"update-check", "--server", server.url()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("Could not check"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace lumtar
