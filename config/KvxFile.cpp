#include "config/KvxFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "config/AtomicFile.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"
#include "config/Crc32.h"
#include "config/ImageFields.h"
#include "config/ModelSetup.h"
#include "config/OneWireGrid.h"
#include "config/PackedMessages.h"
#include "config/PhoneNumbers.h"
#include "base/MessageKeys.h"
#include "base/ModelTable.h"

namespace lumtar::kvx {

namespace {

using namespace fields;

// When a reader takes a section.
enum class When : std::uint8_t { Always, LongFile, Above2, Above3, Above5, Above7, Above8 };

enum class Kind : std::uint8_t {
    Bytes,       // block bytes as they stand
    Magic,       // "KORVO"
    Version,
    PsuKind,     // 1 when a power-supply unit is selected
    Padding,     // zeros written, ignored when read
};

struct Section {
    When when;
    Kind kind;
    BlockId block;
    std::uint16_t offset;
    std::uint16_t width;
};

constexpr Section bytes_of(When when, BlockId block, std::uint16_t offset, std::uint16_t width)
{
    return {when, Kind::Bytes, block, offset, width};
}
constexpr Section whole(When when, BlockId block, std::uint16_t width)
{
    return bytes_of(when, block, 0, width);
}
constexpr Section setting(When when, const Field& field)
{
    return bytes_of(when, BlockId::Program, field.offset, field.width);
}
constexpr Section special(When when, Kind kind, std::uint16_t width)
{
    return {when, kind, BlockId::Program, 0, width};
}

using enum When;

constexpr std::uint16_t kMaskBytes = 32;
constexpr std::uint16_t kMaskFieldWidth = 256;
constexpr std::uint16_t kOneWireText = 22;

// The file, field by field, in order.
constexpr Section kSections[] = {
    special(Always, Kind::Magic, 5),
    whole(Always, BlockId::Inputs, 200),
    whole(Always, BlockId::Phones, 112),
    whole(Always, BlockId::InputTexts, 480),
    whole(Always, BlockId::Options, 64),
    whole(Always, BlockId::SmsCentreText, 14),
    whole(Always, BlockId::BasicOutputs, 24),
    whole(Always, BlockId::TestText, 21),
    whole(Always, BlockId::FailureText, 21),
    whole(Always, BlockId::FailureEndText, 21),
    whole(Always, BlockId::ExpanderInputs, 32),
    setting(Always, program::expander),
    setting(LongFile, program::object_description),
    special(LongFile, Kind::Version, 1),
    setting(LongFile, program::model_code),
    setting(LongFile, program::modem_line),
    // The common bytes with the seventh stored before the sixth.
    bytes_of(LongFile, BlockId::Common, 0, 5),
    bytes_of(LongFile, BlockId::Common, common::pin_required.offset, 1),
    bytes_of(LongFile, BlockId::Common, common::failure_message_limit.offset, 1),
    bytes_of(LongFile, BlockId::Common, 7, 2),
    special(Above2, Kind::PsuKind, 1),
    whole(Above2, BlockId::PsuTexts, 140),
    bytes_of(Above2, BlockId::PsuMessages, psu_message::options.offset, 1),
    whole(Above3, BlockId::SpareFile1, 48),
    whole(Above3, BlockId::ExtendedInputTexts, 640),
    whole(Above3, BlockId::ExtendedInputs, 480),
    whole(Above3, BlockId::ExtendedOutputs, 264),
    bytes_of(Above3, BlockId::TamperMains, tamper_mains::tamper_call.offset, 4),
    bytes_of(Above3, BlockId::TamperMains, 0, 44),
    whole(Above3, BlockId::MainsTexts, 60),
    whole(Above3, BlockId::Reserved, 64),
    bytes_of(Above3, BlockId::Modem, modem::password.offset, 5),
    bytes_of(Above3, BlockId::Modem, modem::access.offset, 1),
    setting(Above3, program::ps_variant),
    bytes_of(Above3, BlockId::Modem, modem::psu_phones_5_8.offset, 1),
    bytes_of(Above3, BlockId::Phones, 112, 112),
    bytes_of(Above5, BlockId::Gateway, 0, 4),
    bytes_of(Above5, BlockId::Gateway, gateway::prefix_add.offset, 20),
    bytes_of(Above5, BlockId::Gateway, gateway::output_phone.offset, 128),
    bytes_of(Above5, BlockId::Phones, 224, 616),
    whole(Above5, BlockId::NotifyRepeat, 2),
    bytes_of(Above5, BlockId::Gateway, gateway::microphone_gain.offset, 2),
    bytes_of(Above5, BlockId::Gateway, gateway::table.offset, 256),
    bytes_of(Above5, BlockId::PhoneMasks, 0, kMaskBytes),
    special(Above5, Kind::Padding, kMaskFieldWidth - kMaskBytes),
    bytes_of(Above5, BlockId::PhoneMasks, kMaskBytes, kMaskBytes),
    special(Above5, Kind::Padding, kMaskFieldWidth - kMaskBytes),
    setting(Above7, program::mms_present),
    whole(Above7, BlockId::Mms, 330),
    whole(Above7, BlockId::OneWire, 79),
    whole(Above7, BlockId::Timers, 20),
    // The low-temperature text twice (slots: high, low, failure); a reader keeps the second.
    bytes_of(Above7, BlockId::OneWireTexts, kOneWireText, kOneWireText),
    bytes_of(Above7, BlockId::OneWireTexts, 0, kOneWireText),
    bytes_of(Above7, BlockId::OneWireTexts, kOneWireText, kOneWireText),
    whole(Above7, BlockId::Outputs58, 264),
    whole(Above8, BlockId::SpareFile2, 240),
    setting(Above8, program::keypad1_present),
    setting(Above8, program::keypad2_present),
    bytes_of(Above8, BlockId::Keypad, 0, 1232),
};

constexpr std::string_view kMagic = "KORVO";
constexpr std::size_t kMagicChecked = 3;
// Files this long or longer must carry the magic; only longer ones have a version.
constexpr std::size_t kMagicRequiredFrom = 996;
constexpr std::size_t kLargestAccepted = 1 << 20;

constexpr std::string_view kVersionNames[] = {"2.0", "3.0", "3.1", "3.2", "3.3", "3.4",
                                              "3.5", "3.51", "3.6", "3.7", "3.71"};

constexpr bool holds(When when, bool long_file, int version)
{
    switch (when) {
    case Always:
        return true;
    case LongFile:
        return long_file;
    case Above2:
        return long_file && version > 2;
    case Above3:
        return long_file && version > 3;
    case Above5:
        return long_file && version > 5;
    case Above7:
        return long_file && version > 7;
    case Above8:
        return long_file && version > 8;
    }
    return false;
}

constexpr std::size_t size_of(bool long_file, int version)
{
    std::size_t size = 0;
    for (const Section& section : kSections)
        if (holds(section.when, long_file, version))
            size += section.width;
    return size;
}

static_assert(size_of(false, 0) == kOldFormatSize);
static_assert(size_of(true, kCurrentVersion) == kCurrentSize);

constexpr bool sections_fit()
{
    for (const Section& section : kSections)
        if (section.kind == Kind::Bytes && section.offset + section.width > block_size(section.block))
            return false;
    return true;
}
static_assert(sections_fit());

// A model-5 module holds bytes that no field of the layout has room for. They travel in the
// reserved bytes 32-255 of the two mask fields, which readers of the layout ignore: our tag,
// a CRC-32 over the whole file (its own four bytes taken as zero), then the pieces below. A
// text goes as its 21 bytes (20 characters, the most a message packs, and a terminator), not
// as its whole slot. Another program that edits the file may copy the reserved bytes as they
// stand; the checksum then no longer fits and the pieces are not taken.
struct Carried {
    BlockId block;
    std::uint16_t offset;
    std::uint16_t width;
    std::uint16_t slot = 0;  // a text's whole slot, zero-filled past the text on a load
};

constexpr std::uint16_t kCarriedText = 21;
constexpr std::uint16_t kInputTextSlot = 40;

constexpr Carried input_text(std::uint16_t slot)
{
    return {BlockId::ExtendedInputTexts, static_cast<std::uint16_t>(slot * kInputTextSlot), kCarriedText,
            kInputTextSlot};
}

// Slots 16-23 of the input texts lie past the 640 bytes of field 22: the restore texts of the
// last inputs once keypad displays raise the input count to 10 or 12.
constexpr Carried kCarried[] = {
    {BlockId::ExtendedInputs, 480, 240},  // inputs 9-12
    {BlockId::Timers, 20, 8},             // keypad tamper options after the timers
    {BlockId::Options2, 0, 1},
    {BlockId::OneWireTexts, 2 * kOneWireText, kCarriedText, kOneWireText},  // sensor failure
    input_text(16), input_text(17), input_text(18), input_text(19),
    input_text(20), input_text(21), input_text(22), input_text(23),
};

constexpr std::uint8_t kExtensionTag[] = {'L', 'G', 'X', '1'};
constexpr std::size_t kChecksumAt = sizeof kExtensionTag;
constexpr std::size_t kPiecesAt = kChecksumAt + 4;
constexpr std::uint16_t kReservedWidth = kMaskFieldWidth - kMaskBytes;

constexpr std::size_t carried_size()
{
    std::size_t size = 0;
    for (const Carried& piece : kCarried)
        size += piece.width;
    return size;
}
static_assert(kPiecesAt + carried_size() <= 2 * kReservedWidth);

constexpr bool carried_fit()
{
    for (const Carried& piece : kCarried)
        if (piece.offset + std::max(piece.width, piece.slot) > block_size(piece.block))
            return false;
    return true;
}
static_assert(carried_fit());

// File offsets of the two reserved areas; the same in every file that has them (version 6 on).
constexpr std::array<std::size_t, 2> reserved_areas()
{
    std::array<std::size_t, 2> areas{};
    std::size_t found = 0;
    std::size_t offset = 0;
    for (const Section& section : kSections) {
        if (section.kind == Kind::Padding && found < areas.size())
            areas[found++] = offset;
        offset += section.width;
    }
    return areas;
}
constexpr auto kReservedAreas = reserved_areas();
static_assert(kReservedAreas[0] != 0 && kReservedAreas[1] != 0);

// Byte `index` of the extension within the file.
constexpr std::size_t extension_byte(std::size_t index)
{
    return kReservedAreas[index / kReservedWidth] + index % kReservedWidth;
}

std::uint32_t file_checksum(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> copy(file.begin(), file.end());
    for (std::size_t i = kChecksumAt; i < kPiecesAt; ++i)
        copy[extension_byte(i)] = 0;
    return crc32(copy);
}

void write_extension(const ConfigImage& image, std::vector<std::uint8_t>& file)
{
    std::size_t index = 0;
    for (std::uint8_t byte : kExtensionTag)
        file[extension_byte(index++)] = byte;
    index = kPiecesAt;
    for (const Carried& piece : kCarried) {
        const auto bytes = image.block(piece.block).subspan(piece.offset, piece.width);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            file[extension_byte(index + i)] = piece.slot && i + 1 == bytes.size() ? 0 : bytes[i];
        index += piece.width;
    }
    const std::uint32_t checksum = file_checksum(file);
    for (std::size_t i = 0; i < 4; ++i)
        file[extension_byte(kChecksumAt + i)] = static_cast<std::uint8_t>(checksum >> (8 * i));
}

// Takes the pieces back when the file carries our extension and nothing changed since it was
// written; otherwise the image keeps what it had, as with any file. Tells whether it took them.
bool read_extension(std::span<const std::uint8_t> file, ConfigImage& image)
{
    for (std::size_t i = 0; i < sizeof kExtensionTag; ++i)
        if (file[extension_byte(i)] != kExtensionTag[i])
            return false;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < 4; ++i)
        stored |= static_cast<std::uint32_t>(file[extension_byte(kChecksumAt + i)]) << (8 * i);
    if (stored != file_checksum(file))
        return false;
    std::size_t index = kPiecesAt;
    for (const Carried& piece : kCarried) {
        const auto target = image.block(piece.block).subspan(piece.offset, std::max(piece.width, piece.slot));
        std::ranges::fill(target, 0);
        for (std::size_t i = 0; i < piece.width; ++i)
            target[i] = file[extension_byte(index + i)];
        index += piece.width;
    }
    return true;
}

std::string file_name_of(const std::filesystem::path& path)
{
    return path.filename().string();
}

Result failure(int message, std::string detail = {})
{
    Result result;
    result.message = message;
    result.detail = std::move(detail);
    return result;
}

Result truncated(std::size_t have, std::size_t promised)
{
    return failure(ids::kFileReadError, "the file ends after " + std::to_string(have) + " of its " +
                                       std::to_string(promised) + " bytes");
}

// Reads the sections of a file one after the other into an image.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, ConfigImage& image) : bytes_(bytes), image_(image) {}

    void read(const Section& section)
    {
        const auto piece = bytes_.subspan(position_, section.width);
        position_ += section.width;
        switch (section.kind) {
        case Kind::Bytes:
            std::ranges::copy(piece, image_.block(section.block).begin() + section.offset);
            break;
        case Kind::Version:
            version_ = piece[0];
            break;
        case Kind::PsuKind:
            psu_kind_ = piece[0] == 1 ? 1 : 0;
            break;
        case Kind::Magic:
        case Kind::Padding:
            break;
        }
    }

    int version() const { return version_; }
    int psu_kind() const { return psu_kind_; }

private:
    std::span<const std::uint8_t> bytes_;
    ConfigImage& image_;
    std::size_t position_ = 0;
    int version_ = 0;
    int psu_kind_ = 0;
};

}  // namespace

std::string_view version_name(int version)
{
    return version >= 0 && version < static_cast<int>(std::size(kVersionNames))
               ? kVersionNames[static_cast<std::size_t>(version)]
               : std::string_view{};
}

std::size_t file_size(int version)
{
    return version < 0 ? kOldFormatSize : size_of(true, version);
}

Message describe(const Result& result)
{
    Message text;
    if (result.message >= 0)
        text.then(result.message);
    if (!result.detail.empty())
        text.then_text(result.ok || result.message < 0 ? result.detail : " " + result.detail);
    return text;
}

std::vector<std::uint8_t> encode(const ConfigImage& source)
{
    // The texts go out terminated and zero-filled, whatever the image holds after them.
    ConfigImage image = source;
    image.set_object_description(source.object_description());
    image.set_modem_line(source.modem_line());

    std::vector<std::uint8_t> out;
    out.reserve(kCurrentSize);
    for (const Section& section : kSections) {
        switch (section.kind) {
        case Kind::Bytes: {
            const auto piece = image.block(section.block).subspan(section.offset, section.width);
            out.insert(out.end(), piece.begin(), piece.end());
            break;
        }
        case Kind::Magic:
            out.insert(out.end(), kMagic.begin(), kMagic.end());
            break;
        case Kind::Version:
            out.push_back(kCurrentVersion);
            break;
        case Kind::PsuKind:
            out.push_back(image.power_supply_kind() != 0 ? 1 : 0);
            break;
        case Kind::Padding:
            out.insert(out.end(), section.width, 0);
            break;
        }
    }
    const ModelInfo* model = find_model(image.model_code());
    if (model && model->accessory_blocks)
        write_extension(image, out);
    return out;
}

Result decode(std::span<const std::uint8_t> bytes, ConfigImage& image)
{
    const std::size_t size = bytes.size();
    if (size >= kMagicRequiredFrom && !std::ranges::equal(bytes.first(kMagicChecked), kMagic.substr(0, kMagicChecked)))
        return failure(ids::kNotConfigurationFile);
    if (size < kOldFormatSize)
        return truncated(size, kOldFormatSize);

    const bool long_file = size > kMagicRequiredFrom;
    int version = 0;
    if (long_file) {
        const std::size_t basic = size_of(true, 0);
        if (size < basic)
            return truncated(size, basic);
        version = bytes[kOldFormatSize + program::object_description.width];
        const std::size_t promised = size_of(true, version);
        if (size < promised)
            return truncated(size, promised);
    }

    ConfigImage candidate = image;
    candidate.set_model_code(0);
    candidate.set_modem_line({});
    candidate.set_object_description({});
    Reader reader(bytes, candidate);
    for (const Section& section : kSections)
        if (holds(section.when, long_file, version))
            reader.read(section);
    // Normalise the texts read so that each ends within its field.
    candidate.set_object_description(candidate.object_description());
    candidate.set_modem_line(candidate.modem_line());

    if (version > kCurrentVersion) {
        Result result = failure(ids::kIncorrectFileVersion);
        result.version = version;
        return result;
    }
    if (!find_model(candidate.model_code()))
        return failure(ids::kFileReadError, "unknown model code " + std::to_string(candidate.model_code()));
    if (model_info(candidate.model_code()).accessory_blocks && version < 9) {
        Result result = failure(-1, std::string(kOldModel5FileText));
        result.error_box = true;
        result.version = version;
        return result;
    }
    const bool extended = holds(Above5, long_file, version) && read_extension(bytes, candidate);
    // Without our extension the file has no plain sensor-failure text (its slot holds the
    // low-temperature text again), but its packed 1-Wire block still carries the message.
    if (model_info(candidate.model_code()).accessory_blocks && !extended)
        restore_onewire_failure_text(candidate, CodePage::standard());
    // The file keeps the SMS centre as typed; the module gets it encoded.
    store_sms_centre(candidate, candidate.view(BlockId::SmsCentreText).text(fields::slot::sms_centre_text));
    // The file keeps the power-supply texts only; the records the module gets are made of them.
    if (holds(Above2, long_file, version))
        rebuild_power_supply_messages(candidate, CodePage::standard());
    candidate.set_power_supply_kind(reader.psu_kind());
    if (!model_info(candidate.model_code()).accessory_blocks)
        candidate.set_extended_input_count(ConfigImage::kStandardInputCount);
    refresh_keypad_state(candidate, false);

    image = candidate;
    Result result;
    result.ok = true;
    result.message = ids::kFileReadSucceeded;
    result.detail = std::string(version_name(version));
    result.version = version;
    return result;
}

Result load(const std::filesystem::path& path, ConfigImage& image)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return failure(ids::kFileReadError, "cannot open " + path.string());
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        if (bytes.size() > kLargestAccepted)
            return failure(ids::kNotConfigurationFile);
    }
    if (file.bad())
        return failure(ids::kFileReadError, "cannot read " + path.string());
    return decode(bytes, image);
}

Result save(const std::filesystem::path& path, const ConfigImage& image)
{
    const auto bytes = encode(image);
    if (auto error = write_file_atomically(path, bytes))
        return failure(error->message, error->detail);
    Result result;
    result.ok = true;
    result.message = ids::kFileSaved;
    result.detail = file_name_of(path);
    result.version = kCurrentVersion;
    return result;
}

}  // namespace lumtar::kvx
