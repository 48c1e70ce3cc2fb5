/*
 * Plays the module's side of the direct commands and builds the camera pictures it returns.
 * attach() registers one handler per command letter on the SimModule; handlers acknowledge, then
 * arm expect() continuations that store what the program sent into the clock, output and SMS
 * fields and report each carried-out command through on_done. The DirectSetup, filled from the
 * command line by add_direct_options(), decides whether an answer comes and which result bytes,
 * delays and picture sizes are used.
 */
#include "sim/DirectReplies.h"

#include <cstdio>

#include <CLI/CLI.hpp>

#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

constexpr std::size_t kClockBytes = 6;
constexpr std::uint8_t kLineFeed = '\n';
constexpr int kBlockSize = 8;
constexpr std::uint64_t kStuckSendingMs = 60000;

void append(Bytes& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

// The length field counts its own two bytes, so a 9-byte frame header body is written with length
// 11.
void append_marker(Bytes& out, std::uint8_t marker, std::initializer_list<std::uint8_t> body)
{
    const std::size_t length = body.size() + 2;
    append(out, {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)});
    append(out, body);
}

// A Huffman table of one code, "0", for the symbol 0: the DC difference 0, or the end of block.
void append_one_code_table(Bytes& out, std::uint8_t class_and_id)
{
    // Length 0x14 = 20 covers the two length bytes, the class and id byte, sixteen code-length
    // counts and the one symbol; only the count for one-bit codes is 1.
    append(out, {0xFF, 0xC4, 0x00, 0x14, class_and_id, 1});
    out.insert(out.end(), 15, 0);
    out.push_back(0);
}

}  // namespace

void add_direct_options(CLI::App& app, DirectSetup& setup)
{
    app.add_flag("--no-command-ack", setup.no_acknowledgement,
                 "Fault: leaves the clock, PIN, SMS, restart-codes and picture requests unanswered");
    app.add_option("--pin-result", setup.pin_result, "Result byte of the PIN entry (0: PIN incorrect)")
        ->check(CLI::Range(0, 255))
        ->capture_default_str();
    // "none" maps to the result 0, which read_sms treats as no result; "O" and "E" keep their
    // letter.
    app.add_option_function<std::string>(
           "--sms-result", [&setup](const std::string& result) { setup.sms_result = result == "none" ? 0 : result[0]; },
           "Result of an SMS: O sent, E failed, none (fault: no result at all)")
        ->check(CLI::IsMember({"O", "E", "none"}));
    app.add_option("--sms-delay", setup.sms_delay_ms, "Milliseconds from the SMS text to its result")
        ->capture_default_str();
    app.add_option("--picture-size", setup.picture_size,
                   "Bytes of the picture announced and sent (the JPEG cut or padded; 60000 or more: oversized)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--picture-stall", setup.picture_stalls, "Fault: half the picture comes, then nothing");
    app.add_option("--command-log", setup.log_file,
                   "Appends a line to this file for every direct command carried out (outputs, clock, ...)");
}

Bytes camera_picture(int picture)
{
    // Picture numbers below 1 are treated as 1, so the smallest picture is a single 8 x 8 block.
    const int width = kBlockSize * std::max(picture, 1);
    Bytes out{0xFF, 0xD8};
    Bytes quantisation{0x00};
    quantisation.insert(quantisation.end(), 64, 1);
    // The quantisation segment length 0x43 = 67 is two length bytes, the precision and id byte and
    // 64 entries, all 1.
    append(out, {0xFF, 0xDB, 0x00, 0x43});
    out.insert(out.end(), quantisation.begin(), quantisation.end());
    append_marker(out, 0xC0, {8, 0, kBlockSize, 0, static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    append_one_code_table(out, 0x00);
    append_one_code_table(out, 0x10);
    append_marker(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
    // Every block: DC difference 0 ("0"), end of block ("0"); the last byte is padded with ones.
    const int bits = 2 * (width / kBlockSize);
    out.insert(out.end(), static_cast<std::size_t>(bits / 8), 0x00);
    if (bits % 8 != 0)
        out.push_back(static_cast<std::uint8_t>(0xFF >> (bits % 8)));
    append(out, {0xFF, 0xD9});
    return out;
}

void DirectCommands::attach(SimModule& module)
{
    const auto answers = [this] { return !setup_.no_acknowledgement; };
    module.on_command('g', [this, &module, answers](std::uint64_t now) {
        if (!answers())
            return;
        module.acknowledge('G', {}, now);
        // The six clock bytes are kept whole and logged in decimal.
        module.expect(kClockBytes, [this](const Bytes& bytes, std::uint64_t) {
            clock_ = bytes;
            std::string line = "clock";
            for (const std::uint8_t byte : bytes)
                line += " " + std::to_string(byte);
            done(line);
        });
    });
    module.on_command('i', [this, &module, answers](std::uint64_t now) {
        if (answers())
            module.acknowledge('I', {static_cast<std::uint8_t>(setup_.pin_result)}, now);
    });
    module.on_command(';', [this, &module, answers](std::uint64_t now) {
        if (!answers())
            return;
        ++restarts_;
        module.acknowledge(';', {}, now);
    });
    module.on_command('$', [this, &module, answers](std::uint64_t now) {
        if (!answers())
            return;
        sms_.clear();
        module.acknowledge('$', {}, now);
        read_sms(module);
    });
    // The output byte is taken and logged even under the no-acknowledgement fault, and nothing is
    // sent back.
    module.on_command('s', [this, &module](std::uint64_t) {
        module.expect(1, [this](const Bytes& bytes, std::uint64_t) {
            outputs_.push_back(bytes[0]);
            char line[16];
            std::snprintf(line, sizeof line, "outputs 0x%02X", bytes[0]);
            done(line);
        });
    });
    // The picture number byte is taken even when the fault leaves the command unanswered.
    module.on_command('X', [this, &module, answers](std::uint64_t) {
        module.expect(1, [this, &module, answers](const Bytes& bytes, std::uint64_t now) {
            if (answers())
                send_picture(module, bytes[0], now);
        });
    });
}

void DirectCommands::done(const std::string& line) const
{
    if (on_done)
        on_done(line);
}

// Reads the text one byte at a time, each continuation arming the next, and keeps every byte but
// the closing line feed.
void DirectCommands::read_sms(SimModule& module)
{
    module.expect(1, [this, &module](const Bytes& bytes, std::uint64_t now) {
        if (bytes[0] != kLineFeed) {
            sms_.push_back(static_cast<char>(bytes[0]));
            read_sms(module);
        } else {
            // Sending keeps the module busy; one that never reports stays stuck in it for longer
            // than the program waits.
            module.busy_until(now + (setup_.sms_result != 0 ? setup_.sms_delay_ms : kStuckSendingMs));
            // Without a result nothing is sent, and the busy time is 60 seconds instead of the SMS
            // delay.
            if (setup_.sms_result != 0)
                module.send({static_cast<std::uint8_t>(setup_.sms_result)}, now + setup_.sms_delay_ms);
        }
    });
}

void DirectCommands::send_picture(SimModule& module, std::uint8_t number, std::uint64_t now)
{
    // Picture number 0 makes picture 1; the size goes low byte first, so 1000 bytes are announced
    // as 0xE8, 0x03.
    Bytes picture = camera_picture(number + 1);
    const std::size_t size = setup_.picture_size.value_or(static_cast<std::uint32_t>(picture.size()));
    // A set size cuts the JPEG or pads it with zero bytes.
    picture.resize(size, 0);
    Bytes reply{static_cast<std::uint8_t>(size & 0xFF), static_cast<std::uint8_t>(size >> 8)};
    // With the stall fault the full size is still announced but only half follows, 500 of 1000
    // bytes.
    const std::size_t sent = setup_.picture_stalls ? size / 2 : size;
    reply.insert(reply.end(), picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(sent));
    module.acknowledge('X', reply, now);
}

}  // namespace lumtar::sim
