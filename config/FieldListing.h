#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/BlockId.h"
#include "config/Field.h"

namespace lumtar {

class CodePage;
class ConfigImage;

// One named piece of the image, for listings and comparisons: an element of a field of a block
// or of one of its records, or a run of bytes that no field names.
struct FieldEntry {
    BlockId block;
    int record = -1;              // from 0; -1 for a field of the block itself
    const Field* field = nullptr; // nullptr: bytes no field names
    int element = 0;              // from 0, for fields repeated `count` times
    std::size_t offset = 0;       // in the block
    std::size_t width = 0;
    FieldKind kind = FieldKind::Bytes;
    // "inputs[1].response_time", "psu_messages.failure.length", "mms.headline[2]",
    // "keypad[1].bytes@22": records and repeated elements counted from 1.
    std::string name;
};

// Every field of every block, in block order, records before block fields, each in offset order.
const std::vector<FieldEntry>& image_fields();

struct FieldValue {
    enum class Type { Number, Text, Bytes };
    Type type = Type::Bytes;
    std::int64_t number = 0;
    std::string text;  // UTF-8, up to the first zero byte
    std::vector<std::uint8_t> bytes;
};

FieldValue field_value(const ConfigImage& image, const FieldEntry& entry, const CodePage& page);
// One-line form: a number in decimal, a text in double quotes with C escapes for quotes,
// backslashes and control characters, bytes in hexadecimal pairs.
std::string value_text(const FieldValue& value);

// The entries whose bytes differ between two images.
std::vector<const FieldEntry*> differing_fields(const ConfigImage& a, const ConfigImage& b);

}  // namespace lumtar
