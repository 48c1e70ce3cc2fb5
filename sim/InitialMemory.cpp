/*
 * Builds the starting configuration memory and keypad settings for the simulated module.
 * initial_memory sizes a zeroed buffer from memory_layout and has fill write sample content into
 * each piece at its offset. When an expander is fitted, it then overlays the first four input
 * records. Area is a view of the buffer at a base offset and does all writing. It stores numbers
 * little-endian, texts as raw bytes, and messages packed into septets by pack_septets. Phone and
 * SMS-centre numbers go in as semi-octets. initial_keypad fills its own 616-byte buffer the same
 * way.
 */
#include "sim/InitialMemory.h"

#include <string>

#include "sim/MemoryLayout.h"

namespace lumtar::sim {

namespace {

// Size of the keypad buffer; the last loop in initial_keypad fills up to index 615.
constexpr std::size_t kKeypadSize = 616;

// Writes little-endian values and texts into one piece of the memory.
class Area {
public:
    // Keeps a reference to the buffer, so an Area must not outlive it; every write goes through
    // at(), which throws std::out_of_range past the buffer's end instead of writing there.
    Area(Bytes& memory, std::size_t base) : memory_(memory), base_(base) {}

    // Offsets nest: piece.at(28).u8(0, v) writes at base + 28.
    Area at(std::size_t offset) const { return Area(memory_, base_ + offset); }
    void u8(std::size_t offset, std::uint32_t value) const { memory_.at(base_ + offset) = value & 0xFF; }
    // Low byte first: u16(90, 60) writes 60 then 0.
    void u16(std::size_t offset, std::uint32_t value) const
    {
        u8(offset, value);
        u8(offset + 1, value >> 8);
    }
    // Example: u32(44, 30000) writes 0x30, 0x75, 0, 0, since 30000 is 0x7530.
    void u32(std::size_t offset, std::uint32_t value) const
    {
        u16(offset, value);
        u16(offset + 2, value >> 16);
    }
    void bytes(std::size_t offset, const Bytes& data) const
    {
        for (std::size_t i = 0; i < data.size(); ++i)
            u8(offset + i, data[i]);
    }
    void text(std::size_t offset, std::string_view value) const { bytes(offset, Bytes(value.begin(), value.end())); }
    // A packed message with its packed length and its length in characters.
    void message(std::size_t packed_length, std::size_t length, std::size_t packed, std::string_view value) const
    {
        // The packed length and the character count differ; "Koniec 1" has 8 characters but packs
        // into 7 bytes.
        const Bytes septets = pack_septets(value);
        u8(packed_length, static_cast<std::uint32_t>(septets.size()));
        u8(length, static_cast<std::uint32_t>(value.size()));
        bytes(packed, septets);
    }

private:
    Bytes& memory_;
    std::size_t base_;
};

// Two digits per byte, the first digit in the low nibble; an odd count pads the last high nibble
// with 0x0F, so "123" gives 0x21, 0xF3.
Bytes semi_octets(std::string_view digits)
{
    Bytes out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const std::uint8_t low = static_cast<std::uint8_t>(digits[i] - '0');
        const std::uint8_t high = i + 1 < digits.size() ? static_cast<std::uint8_t>(digits[i + 1] - '0') : 0x0F;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return out;
}

// A number record: the digits and "+" as typed, their count, type of address, semi-octets.
void number(const Area& piece, std::string_view typed)
{
    // typed must be non-empty, since front() is read first.
    const bool international = typed.front() == '+';
    const std::string_view digits = international ? typed.substr(1) : typed;
    // Count of typed characters, the '+' included, and then the text from byte 1; the digit count
    // at 16 leaves the '+' out, so "+48601234567" stores 12 and 11.
    piece.u8(0, static_cast<std::uint32_t>(typed.size()));
    piece.text(1, typed);
    piece.u8(16, static_cast<std::uint32_t>(digits.size()));
    // 145 when the number was typed with '+', 129 otherwise.
    piece.u8(17, international ? 145 : 129);
    piece.bytes(18, semi_octets(digits));
}

// Same digit count and semi-octets as number, but with no typed text and the type of address
// always 145; 11 digits take 6 bytes, 2 to 7, inside the 16-byte piece.
void sms_centre(const Area& piece, std::string_view digits)
{
    piece.u8(0, static_cast<std::uint32_t>(digits.size()));
    piece.u8(1, 145);
    piece.bytes(2, semi_octets(digits));
}

void basic_inputs(const Area& piece)
{
    // Four 50-byte records, matching the 4 * 50 inputs piece of the block-form models.
    for (std::size_t n = 0; n < 4; ++n) {
        const Area record = piece.at(50 * n);
        record.bytes(0, {2, 0, 2, 1, '0', 1});
        record.message(6, 7, 8, "Alarm wejscie " + std::to_string(n + 1));
        record.message(28, 29, 30, "Koniec " + std::to_string(n + 1));
    }
}

// With the expander fitted every message area of inputs 1-4 holds two short messages: its own
// in the first half, that of expander input n + 5 in the second, whose packed length lives in
// the expander's record.
void basic_inputs_with_expander(const Area& inputs, const Area& expander)
{
    for (std::size_t n = 0; n < 4; ++n) {
        const Area record = inputs.at(50 * n);
        const Area extra = expander.at(8 * n);
        // fill has already run basic_inputs, whose "Alarm wejscie n" (15 characters, 14 packed
        // bytes) spans 8 to 21. Zeroing the record first keeps those bytes from lingering around
        // the expander text written from 17.
        record.bytes(0, Bytes(50, 0));
        record.bytes(0, {2, 0, 2, 1, '0', 1});
        record.message(6, 7, 8, "Alarm " + std::to_string(n + 1));
        record.message(28, 29, 30, "Koniec " + std::to_string(n + 1));
        const Bytes violation = pack_septets("Drzwi " + std::to_string(n + 5));
        const Bytes restore = pack_septets("Zamkn. " + std::to_string(n + 5));
        // 7 and 8 are the character counts of "Drzwi n" and "Zamkn. n"; their packed lengths go
        // into the expander's 8-byte record at 5 and 6.
        record.u8(17, 7);
        record.bytes(18, violation);
        record.u8(39, 8);
        record.bytes(40, restore);
        extra.bytes(0, {1, 2, 1, '0', 1});
        extra.u8(5, static_cast<std::uint32_t>(violation.size()));
        extra.u8(6, static_cast<std::uint32_t>(restore.size()));
    }
}

void extended_inputs(const Area& piece, std::size_t count, bool masks_in_record)
{
    for (std::size_t n = 0; n < count; ++n) {
        const Area record = piece.at(60 * n);
        // Model 4, whose layout also has a PhoneMasks piece, gets 0 in bytes 3 and 5; other models
        // get 1.
        const std::uint8_t mask = masks_in_record ? 1 : 0;
        record.bytes(0, {2, 0, 2, mask, '0', mask});
        record.message(6, 7, 8, "Alarm wejscie " + std::to_string(n + 1));
        record.message(28, 29, 30, "Koniec alarmu " + std::to_string(n + 1));
        // Only the first input record carries this text.
        if (n == 0)
            record.text(54, "1a");
    }
}

void tamper_mains(const Area& piece)
{
    piece.u8(0, 7);
    piece.text(1, "Sabotaz");
    piece.u8(22, 15);
    piece.text(23, "Koniec sabotazu");
    piece.message(44, 45, 46, "Brak zasilania 230V");
    piece.message(66, 67, 68, "Powrot zasilania 230V");  // 21 characters, the most it holds
    piece.u8(88, 0);
    piece.u8(89, 1);
    // 60 stored as two little-endian bytes at 90 and 91, the last of the piece's 92 bytes.
    piece.u16(90, 60);
}

// Seven 12-byte records (packed length, length, up to 11 characters in 10 bytes), then the
// option byte: send to phone 1.
void power_supply_messages(const Area& piece)
{
    // Each text fits its 12-byte record: 11 characters pack into 10 bytes (77 bits), after the two
    // length bytes. Seven records end at 84, where the option byte goes.
    const std::string_view texts[] = {"Awaria zasi", "Koniec awar", "Brak 230V", "Jest 230V",
                                      "Uzbrojenie",  "Rozbrojenie", "Napad"};
    for (std::size_t n = 0; n < std::size(texts); ++n)
        piece.at(12 * n).message(0, 1, 2, texts[n]);
    piece.u8(84, 1);
}

void options(const Area& piece, const Bytes& failure, const Bytes& failure_end)
{
    piece.bytes(0, {1, 0, 1, 255});
    piece.text(4, "1111");
    piece.u8(11, 24);
    piece.message(12, 18, 19, "Test Vexa OK");
    // Written after the message on purpose. These five bytes lie between the packed length at 12
    // and the character count at 18, so neither write clobbers the other.
    piece.bytes(13, {40, 3, 3, 1, 12});
    piece.text(38, "1234");
    piece.u32(44, 30000);
    piece.u32(48, 30000);
    piece.u32(52, 20000);
    piece.u32(56, 5000);
    piece.u8(60, 0x10);
    // Packed sizes of the failure texts: 16 characters give 14 bytes, 13 give 12. The FailureSms
    // pieces themselves store character counts instead.
    piece.u8(61, static_cast<std::uint32_t>(failure.size()));
    piece.u8(62, static_cast<std::uint32_t>(failure_end.size()));
    piece.u8(63, 1);
}

// Four 66-byte records; first numbers the names, so 1 gives On1 to On4 and 5 gives On5 to On8.
void extended_outputs(const Area& piece, int first)
{
    for (int n = 0; n < 4; ++n) {
        const Area record = piece.at(66 * static_cast<std::size_t>(n));
        record.bytes(1, {0, 0, 1, 1, 0, 10, 0});
        record.text(10, "On" + std::to_string(first + n));
        record.text(31, "Off" + std::to_string(first + n));
        record.u8(62, 1);
    }
}

void gateway(const Area& piece)
{
    piece.bytes(0, {1, 3, 0, 0});
    piece.text(24, "601765432");
    piece.u8(152, 3);
    piece.u8(153, 99);
    // 154 + 256 bytes exactly fills the 410-byte gateway piece; u8 keeps only the low byte of i *
    // 7.
    for (std::size_t i = 0; i < 256; ++i)
        piece.u8(154 + i, static_cast<std::uint32_t>(i * 7));
}

// Writes one piece at its own offset, choosing content by span.piece and the model. ExpanderInputs
// stays zero here and is only overlaid later by initial_memory.
void fill(const Area& piece, const PieceSpan& span, int model)
{
    const std::string_view failure = "Awaria zasilania";
    const std::string_view failure_end = "Koniec awarii";
    switch (span.piece) {
    case Piece::Inputs:
        if (block_form(model))
            basic_inputs(piece);
        else
            extended_inputs(piece, span.size / 60, model != 4);
        break;
    case Piece::Phones:
        number(piece, "+48601234567");
        number(piece.at(28), "601765432");
        break;
    case Piece::TamperMains:
        tamper_mains(piece);
        break;
    case Piece::Reserved:
        for (std::size_t i = 0; i < span.size; ++i)
            piece.u8(i, static_cast<std::uint32_t>(i + 1));
        break;
    case Piece::Modem:
        piece.text(0, "482C");
        piece.u8(5, 1);
        break;
    case Piece::Gateway:
        gateway(piece);
        break;
    case Piece::NotifyRepeat:
        piece.u16(0, 60);
        break;
    case Piece::PhoneMasks:
        piece.u32(0, 3);
        piece.u32(32, 1);
        break;
    case Piece::Options:
        options(piece, pack_septets(failure), pack_septets(failure_end));
        break;
    case Piece::SmsCentre:
        sms_centre(piece, "48601000310");
        break;
    case Piece::Outputs:
        if (block_form(model)) {
            // Three 8-byte records, the 3 * 8 outputs piece of the block-form models.
            for (std::size_t n = 0; n < 3; ++n) {
                piece.at(8 * n).bytes(1, {0, 0, 5});
                piece.at(8 * n).u32(4, 5000);
            }
        } else {
            extended_outputs(piece, 1);
        }
        break;
    case Piece::Outputs58:
        extended_outputs(piece, 5);
        break;
    case Piece::FailureSms:
        piece.u8(0, static_cast<std::uint32_t>(failure.size()));
        piece.bytes(1, pack_septets(failure));
        break;
    case Piece::FailureEndSms:
        piece.u8(0, static_cast<std::uint32_t>(failure_end.size()));
        piece.bytes(1, pack_septets(failure_end));
        break;
    case Piece::Common:
        piece.bytes(0, {0, 10, 0, 3, 10, 10, 1, 15, 0});
        break;
    case Piece::PsuMessages:
        power_supply_messages(piece);
        break;
    case Piece::Options2:
        piece.u8(0, 1);
        break;
    case Piece::OneWire:
        piece.bytes(0, {5, 30, 0, 0, 0, 0, 2});
        piece.message(19, 20, 21, "Za zimno");
        piece.message(39, 40, 41, "Za goraco");
        piece.message(59, 60, 61, "Awaria czujnika");
        break;
    case Piece::Timers:
        piece.bytes(0, {22, 0, 6, 0, 1});
        piece.bytes(20, {1, 1, 1, 0, 1, 0, 1, 0});
        break;
    case Piece::Mms:
        piece.text(16, "Kamera 1");
        piece.bytes(224, {1, 10, 5, 50});
        break;
    case Piece::ExpanderInputs:
        break;
    }
}

}  // namespace

// Appends each character's low 7 bits above the bits still pending and emits full bytes. "AB"
// gives 0x41, then 0x41 | 0x42 << 7 = 0x2141 emits 0x41, leaving 0x21 over 6 bits. Output size is
// ceil(7n / 8).
Bytes pack_septets(std::string_view text)
{
    Bytes out;
    std::uint32_t pending = 0;
    int bits = 0;
    for (const char c : text) {
        pending |= static_cast<std::uint32_t>(c & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
            pending >>= 8;
            bits -= 8;
        }
    }
    // The leftover partial byte; eight characters leave none, since 56 bits are whole bytes.
    if (bits > 0)
        out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
    return out;
}

Bytes initial_memory(const SimOptions& options)
{
    // Zeroed first, so any byte no piece writes stays 0.
    Bytes memory(memory_size(options), 0);
    for (const PieceSpan& span : memory_layout(options))
        fill(Area(memory, span.offset), span, options.model);
    const auto inputs = find_piece(options, Piece::Inputs);
    const auto expander = find_piece(options, Piece::ExpanderInputs);
    // Runs after every piece is filled so it overwrites the basic input records. memory_layout
    // only gives ExpanderInputs to models 0 and 1, so the overlay needs both lookups to succeed.
    if (options.expander && inputs && expander)
        basic_inputs_with_expander(Area(memory, inputs->offset), Area(memory, expander->offset));
    return memory;
}

// Builds the 616-byte settings for one display, with names, timings and flags at fixed offsets and
// the display number in byte 1.
Bytes initial_keypad(int display)
{
    Bytes buffer(kKeypadSize, 0);
    const Area record(buffer, 0);
    record.text(2, "Klawiatura " + std::to_string(display));
    record.u8(23, 1);
    record.u16(24, 120);
    record.u16(26, 30);
    record.u16(28, 30);
    record.bytes(30, {1, 0, 1, 1, 0, 0, 1, 0, 0, 0});
    record.u8(40, 1);
    record.u16(42, 1);
    record.u16(48, 500);
    record.u16(50, 500);
    // Twelve input names 21 bytes apart fill 56 to 307, and eight output names fill 308 to 475.
    for (std::size_t n = 0; n < 12; ++n)
        record.text(56 + 21 * n, "Wejscie " + std::to_string(n + 1));
    for (std::size_t n = 0; n < 8; ++n)
        record.text(308 + 21 * n, "Wyjscie " + std::to_string(n + 1));
    // Bytes no editor names: a module keeps them, and so must whatever passes them on.
    record.bytes(0, {0x5A, static_cast<std::uint8_t>(display)});
    // Tail bytes 476 to 615 follow i * 5 + display, low byte only. For display 1, byte 476 gets
    // 2381 & 0xFF = 77.
    for (std::size_t i = 476; i < kKeypadSize; ++i)
        record.u8(i, static_cast<std::uint32_t>(i * 5 + static_cast<std::size_t>(display)));
    return buffer;
}

}  // namespace lumtar::sim
