#pragma once

#include <QString>

#include <string_view>

namespace lumtar {

class ConfigImage;
struct Field;
struct FieldEntry;

// How the image views show one field: numbers in decimal, texts decoded through the module's
// code page, everything else as hexadecimal byte pairs.
QString fieldCellText(const ConfigImage& image, const FieldEntry& entry);

// A column or row label for a field of a record: its name with the element number of a
// repeated field, or the kind of value of a nameless slot.
QString fieldLabel(const FieldEntry& entry);

}  // namespace lumtar
