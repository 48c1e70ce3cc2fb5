/*
 * Serves the module's configuration memory and two keypad buffers through command handlers on a
 * SimModule: each handler acknowledges, then arms module.expect() with a byte count and a
 * continuation that runs once those bytes arrive. The image, the keypads and the counters are
 * shared by all handlers, while MemoryFaults can silence requests, delay acknowledgements, spoil
 * checksums, refuse passwords or shorten reads.
 */
#include "sim/ConfigMemory.h"

#include <algorithm>

#include "sim/InitialMemory.h"
#include "sim/MemoryLayout.h"
#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

constexpr std::size_t kPasswordSize = 4;
constexpr std::size_t kKeypadSize = 616;
constexpr std::uint8_t kSettingsMark = 'h';
constexpr std::uint8_t kBufferStart = 0x02;
constexpr std::array<std::uint8_t, 2> kSelectors = {0xAB, 0xBA};
constexpr std::array<std::uint8_t, 2> kNumbers = {0x02, 0x03};

}  // namespace

// Shifts each byte into the top of the register and XORs in 0x1021 whenever the top bit falls out;
// an empty image gives 0.
std::uint16_t memory_checksum(const Bytes& bytes)
{
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// The empty-memory fault starts from zeros of the model's size instead of the model's initial
// contents; the keypads start from their initial buffers either way.
ConfigMemory::ConfigMemory(const SimOptions& options, MemoryFaults faults)
    : options_(options),
      faults_(faults),
      image_(faults.empty ? Bytes(memory_size(options), 0) : initial_memory(options)),
      keypads_{initial_keypad(1), initial_keypad(2)}
{
}

std::string ConfigMemory::password() const
{
    const auto modem = find_piece(options_, Piece::Modem);
    if (!modem)
        return std::string(kDefaultPassword);
    // Collects up to four bytes, stopping at the first zero, so a stored 1, 2, 0, 0 gives "12"; an
    // empty result falls back to the default.
    std::string text;
    // set_image() may have put in a memory shorter than the model's layout.
    for (std::size_t at = modem->offset; at < modem->offset + kPasswordSize && at < image_.size() && image_[at] != 0;
         ++at)
        text += static_cast<char>(image_[at]);
    return text.empty() ? std::string(kDefaultPassword) : text;
}

void ConfigMemory::attach(SimModule& module)
{
    module.on_command('w', [this, &module](std::uint64_t now) { request_write(module, now); });
    module.on_command('r', [this, &module](std::uint64_t now) { request_read(module, now); });
    // The keypad write is acknowledged at once and then takes 619 bytes: selector, mark, buffer
    // start and the 616-byte buffer.
    module.on_command('_', [this, &module](std::uint64_t now) {
        module.acknowledge('-', {}, now);
        module.expect(3 + kKeypadSize, [this, &module](const Bytes& received, std::uint64_t at) {
            store_keypad(module, received, at);
        });
    });
    module.on_command('&', [this, &module](std::uint64_t) {
        module.expect(1, [this, &module](const Bytes& received, std::uint64_t at) {
            send_keypad(module, received[0], at);
        });
    });
}

void ConfigMemory::request_write(SimModule& module, std::uint64_t now_ms)
{
    if (faults_.silent_request)
        return;
    module.acknowledge('W', {}, now_ms + faults_.acknowledge_delay_ms);
    // The program must send exactly as many bytes as the current image holds, and they replace the
    // image whole.
    module.expect(image_.size(), [this, &module](const Bytes& received, std::uint64_t at) {
        store(module, received, at);
    });
}

void ConfigMemory::store(SimModule& module, const Bytes& received, std::uint64_t now_ms)
{
    image_ = received;
    ++writes_;
    std::uint16_t checksum = memory_checksum(image_);
    // checksum_spoiled_ is set by the first spoiled reply, so the once-fault flips only the first
    // write's checksum while the every-write fault flips them all.
    if (faults_.wrong_checksum || (faults_.wrong_checksum_once && !checksum_spoiled_)) {
        checksum_spoiled_ = true;
        checksum ^= 0x5A5A;
    }
    // Low byte first: a CRC of 0x1234 goes out as 0x34, 0x12.
    module.send({static_cast<std::uint8_t>(checksum & 0xFF), static_cast<std::uint8_t>(checksum >> 8)}, now_ms);
    // Over a data call the program answers with its own checksum; "W" closes the write.
    if (module.data_call())
        module.expect(2, [&module](const Bytes&, std::uint64_t at) { module.acknowledge('W', {}, at); });
    if (on_write)
        on_write(image_);
}

void ConfigMemory::request_read(SimModule& module, std::uint64_t now_ms)
{
    if (faults_.silent_request)
        return;
    const std::uint64_t at = now_ms + faults_.acknowledge_delay_ms;
    module.acknowledge('R', {}, at);
    // Over a data call the access code was checked when the call was set up.
    if (block_form(options_.model) || module.data_call()) {
        send_image(module, at);
        return;
    }
    // Stream models on a plain line send four password bytes first; the expected password is
    // padded with zeros, so a password "12" must arrive as 1, 2, 0, 0, and a refusal sends no
    // image.
    module.expect(kPasswordSize, [this, &module](const Bytes& received, std::uint64_t when) {
        std::string expected = password();
        expected.resize(kPasswordSize, '\0');
        if (faults_.wrong_password || !std::equal(received.begin(), received.end(), expected.begin())) {
            module.send({kRefusal}, when);
            return;
        }
        module.send({'O'}, when);
        // The image follows "O" at the time the password came in, with no acknowledge_delay_ms
        // added.
        send_image(module, when);
    });
}

void ConfigMemory::send_image(SimModule& module, std::uint64_t now_ms)
{
    ++reads_;
    // Withholds truncate_read bytes from the end, clamped to the size: 2048 bytes with 10 withheld
    // send 2038, and withholding more sends none, though the read is still counted.
    const std::size_t count = image_.size() - std::min(faults_.truncate_read, image_.size());
    module.send(Bytes(image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(count)), now_ms);
}

void ConfigMemory::store_keypad(SimModule& module, const Bytes& received, std::uint64_t now_ms)
{
    // A wrong header byte or an unfitted display is ignored without any reply.
    const auto selector = std::find(kSelectors.begin(), kSelectors.end(), received[0]);
    if (selector == kSelectors.end() || received[1] != kSettingsMark || received[2] != kBufferStart)
        return;
    const int display = selector == kSelectors.begin() ? 1 : 2;
    if (!options_.extensions[static_cast<std::size_t>(display)])
        return;
    keypads_[index(display)] = Bytes(received.begin() + 3, received.end());
    ++keypad_writes_;
    module.send({'O'}, now_ms);
}

void ConfigMemory::send_keypad(SimModule& module, std::uint8_t number, std::uint64_t now_ms)
{
    const auto found = std::find(kNumbers.begin(), kNumbers.end(), number);
    if (found == kNumbers.end())
        return;
    const int display = found == kNumbers.begin() ? 1 : 2;
    if (!options_.extensions[static_cast<std::size_t>(display)])
        return;
    module.acknowledge('O', keypads_[index(display)], now_ms);
}

}  // namespace lumtar::sim
