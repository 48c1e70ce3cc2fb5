/*
 * Builds, once, a flat catalogue of every named piece of the configuration image from the block
 * layouts, and uses it to read field values, format them on one line and list the entries in which
 * two images differ. Gaps between fields become unnamed byte runs, so the entries of each record
 * and of each block's area after its records cover those areas from end to end.
 */
#include "config/FieldListing.h"

#include <algorithm>

#include "config/BlockLayout.h"
#include "config/CodePage.h"
#include "config/ConfigImage.h"

namespace lumtar {

namespace {

// A record of -1 means the block itself. Named records use their name, and others use a number
// counted from 1, as in "inputs[3]".
std::string record_label(const BlockLayout& layout, int record)
{
    if (record < 0)
        return std::string(layout.name);
    if (!layout.record_names.empty())
        return std::string(layout.name) + "." + std::string(layout.record_names[static_cast<std::size_t>(record)]);
    return std::string(layout.name) + "[" + std::to_string(record + 1) + "]";
}

// An element index is added only for repeated fields, counted from 1.
std::string field_label(const std::string& prefix, const Field& field, std::size_t element)
{
    std::string name = prefix;
    if (!field.name.empty())
        name += "." + std::string(field.name);
    if (field.count > 1)
        name += "[" + std::to_string(element + 1) + "]";
    return name;
}

// The entries of one area (a record, or the block after its records) with the gaps between
// its fields as unnamed runs.
void add_area(const BlockLayout& layout, int record, std::size_t base, std::size_t begin, std::size_t end,
              std::span<const Field> fields, std::vector<FieldEntry>& out)
{
    // One piece per element of every field, so a repeated field contributes count pieces.
    struct Piece {
        std::size_t offset;
        const Field* field;
        std::size_t element;
    };
    std::vector<Piece> pieces;
    for (const Field& field : fields)
        for (std::size_t i = 0; i < field.count; ++i)
            pieces.push_back({field.at(i), &field, i});
    // Sorted by offset, so the walk below emits the entries in layout order even when the field
    // table lists them in another order.
    std::ranges::sort(pieces, {}, &Piece::offset);

    const std::string prefix = record_label(layout, record);
    // The gap's name carries its offset within the record or block area, while its entry offset
    // adds base. Example: fields at 0-3 and at 6 give "bytes@4" with width 2.
    const auto add_gap = [&](std::size_t from, std::size_t to) {
        if (from < to)
            out.push_back({layout.id, record, nullptr, 0, base + from, to - from, FieldKind::Bytes,
                           prefix + ".bytes@" + std::to_string(from)});
    };
    std::size_t position = begin;
    for (const Piece& piece : pieces) {
        add_gap(position, piece.offset);
        out.push_back({layout.id, record, piece.field, static_cast<int>(piece.element), base + piece.offset,
                       piece.field->width, piece.field->kind, field_label(prefix, *piece.field, piece.element)});
        // Using max keeps position from moving back when a piece lies inside an earlier one, so
        // overlapping fields never produce a gap.
        position = std::max(position, piece.offset + piece.field->width);
    }
    add_gap(position, end);
}

// Record r occupies record_size bytes from r * record_size. The block's own fields are listed only
// when the block is longer than its records.
std::vector<FieldEntry> build_entries()
{
    std::vector<FieldEntry> entries;
    for (const BlockLayout& layout : block_layouts()) {
        for (std::size_t r = 0; r < layout.record_count; ++r)
            add_area(layout, static_cast<int>(r), r * layout.record_size, 0, layout.record_size,
                     layout.record_fields, entries);
        const std::size_t records_end = layout.record_size * layout.record_count;
        if (records_end < layout.size)
            add_area(layout, -1, 0, records_end, layout.size, layout.fields, entries);
    }
    return entries;
}

}  // namespace

const std::vector<FieldEntry>& image_fields()
{
    // Built on first use and kept for the program's lifetime. FieldSetter keeps pointers and
    // string views into these entries.
    static const std::vector<FieldEntry> entries = build_entries();
    return entries;
}

// The value's raw bytes are always filled in, whatever the kind.
FieldValue field_value(const ConfigImage& image, const FieldEntry& entry, const CodePage& page)
{
    const auto bytes = image.block(entry.block).subspan(entry.offset, entry.width);
    FieldValue value;
    switch (entry.kind) {
    case FieldKind::Unsigned:
        value.type = FieldValue::Type::Number;
        // Little-endian, read from the last byte down: the bytes 0x34 0x12 give 0x1234 (4660).
        for (std::size_t i = bytes.size(); i-- > 0;)
            value.number = value.number << 8 | bytes[i];
        break;
    case FieldKind::Signed:
        value.type = FieldValue::Type::Number;
        // Only the first byte is read and is taken as signed, so 0xFF gives -1.
        value.number = static_cast<std::int8_t>(bytes[0]);
        break;
    case FieldKind::Text: {
        value.type = FieldValue::Type::Text;
        const auto end = std::ranges::find(bytes, 0);
        // The text stops at the first zero byte, or at the field's end, and is converted from the
        // code page to UTF-8.
        value.text = page.to_utf8(std::string(bytes.begin(), end));
        break;
    }
    case FieldKind::Bytes:
        break;
    }
    value.bytes.assign(bytes.begin(), bytes.end());
    return value;
}

std::string value_text(const FieldValue& value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    switch (value.type) {
    case FieldValue::Type::Number:
        return std::to_string(value.number);
    case FieldValue::Type::Text:
        out.push_back('"');
        for (char c : value.text) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes of 0x80 and above pass unchanged, so UTF-8 text stays readable. A tab, for
            // example, becomes "\x09".
            if (c == '"' || c == '\\') {
                out += {'\\', c};
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\n') {
                out += "\\n";
            } else if (byte < 0x20 || byte == 0x7F) {
                out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            } else {
                out.push_back(c);
            }
        }
        out.push_back('"');
        return out;
    case FieldValue::Type::Bytes:
        for (std::uint8_t byte : value.bytes) {
            if (!out.empty())
                out.push_back(' ');
            out += {kHex[byte >> 4], kHex[byte & 0xF]};
        }
        return out;
    }
    return out;
}

// Compares entry by entry, so a difference in an unnamed gap is reported as that gap's entry.
std::vector<const FieldEntry*> differing_fields(const ConfigImage& a, const ConfigImage& b)
{
    std::vector<const FieldEntry*> differing;
    for (const FieldEntry& entry : image_fields())
        if (!std::ranges::equal(a.block(entry.block).subspan(entry.offset, entry.width),
                                b.block(entry.block).subspan(entry.offset, entry.width)))
            differing.push_back(&entry);
    return differing;
}

}  // namespace lumtar
