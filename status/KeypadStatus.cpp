/*
 * Decodes the keypad message: two answer flags, then one 9-byte record per display.
 * read_keypad_status fills a zeroed 20-byte buffer, so bytes that never arrive stay 0, and
 * decode_keypad_status cuts it into records.
 */
#include "status/KeypadStatus.h"

#include "link/Primitives.h"

namespace lumtar {

namespace {

std::uint16_t little_endian(const std::uint8_t* bytes)
{
    // Low byte first: bytes 0x10, 0x27 give 0x2710, that is 10000.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

KeypadRecord decode_record(bool answered, const std::uint8_t* bytes)
{
    KeypadRecord record;
    record.answered = answered;
    record.loop1_ohms = little_endian(bytes);
    record.loop2_ohms = little_endian(bytes + 2);
    record.supply_centivolts = little_endian(bytes + 4);
    record.tamper_open = bytes[6] != 0;
    record.temperature = static_cast<std::int8_t>(bytes[7]);
    return record;
}

}  // namespace

KeypadStatus decode_keypad_status(const std::array<std::uint8_t, KeypadStatus::kLength>& bytes)
{
    KeypadStatus status;
    for (std::size_t d = 0; d < status.displays.size(); ++d)
        status.displays[d] = decode_record(bytes[d] != 0, bytes.data() + 2 + d * KeypadRecord::kSize);
    return status;
}

KeypadStatus read_keypad_status(Primitives& io)
{
    TCommPort& port = io.port();
    std::array<std::uint8_t, KeypadStatus::kLength> bytes{};
    bytes[0] = port.read_byte().value_or(0);
    bytes[1] = port.read_byte().value_or(0);
    port.read_block(bytes.data() + 2, bytes.size() - 2);
    return decode_keypad_status(bytes);
}

}  // namespace lumtar
