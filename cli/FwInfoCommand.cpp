/*
 * Adds fw-info, which checks a firmware file as the loader does without touching a module. For an
 * accepted file the loader's log lines go to standard output, followed by the type byte with its
 * dialect and the stored checksum. For a refused file the lines go to standard error and the exit
 * code is 1.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/FirmwareLog.h"
#include "firmware/FirmwareLoad.h"

namespace lumtar::cli {

namespace {

// The file's log lines as the firmware page shows them, then its type byte and checksum.
int run_fw_info(const Context& context, const std::string& path)
{
    const FirmwareLoad load = load_firmware_file(path);
    std::ostream& out = load.file ? std::cout : std::cerr;
    for (const Message& line : load.log)
        out << line.render(context.catalogue) << '\n';
    if (!load.file) {
        out << std::flush;
        return kFailed;
    }
    const FirmwareFile& file = *load.file;
    // Four hex digits plus the terminator: the checksum prints upper case and zero-padded, as in
    // 00FF.
    char crc[5];
    std::snprintf(crc, sizeof crc, "%04X", static_cast<unsigned>(file.stored_crc));
    // The dialect text follows packet_dialect(): the packet text when it is true, the page text
    // otherwise.
    std::cout << Message::key(ids::kTypeByte)
                     .then_text(std::to_string(file.type))
                     .then(file.packet_dialect() ? ids::kPacketDialect : ids::kPageDialect)
                     .render(context.catalogue)
              << '\n'
              << Message::key(ids::kChecksum).then_text(crc).then(ids::kChecksumCorrect).render(context.catalogue)
              << std::endl;
    return kSuccess;
}

const CommandRegistration registration{60, [](CLI::App& app, Context& context) {
    auto path = std::make_shared<std::string>();
    auto* command = app.add_subcommand(
        "fw-info", "Check a firmware file as the firmware page does and show its size, description, version, "
                   "type byte, dialect and checksum; exit 1 for a refused file");
    command->add_option("file", *path, "Firmware file (.flsh)")->required();
    command->callback([&context, path] { context.exit_code = run_fw_info(context, *path); });
}};

}  // namespace

}  // namespace lumtar::cli
