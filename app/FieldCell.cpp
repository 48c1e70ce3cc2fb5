/*
 * Turns one listed field of a configuration image into the text of a view cell, read through the
 * standard code page, and into a row or column label.
 */
#include "app/FieldCell.h"

#include "app/UiText.h"
#include "config/CodePage.h"
#include "config/FieldListing.h"

namespace lumtar {

QString fieldCellText(const ConfigImage& image, const FieldEntry& entry)
{
    const FieldValue value = field_value(image, entry, CodePage::standard());
    switch (value.type) {
    case FieldValue::Type::Number:
        return QString::number(value.number);
    case FieldValue::Type::Text:
        return fromUtf8(value.text);
    // Byte values leave the switch and take the generic rendering below.
    case FieldValue::Type::Bytes:
        break;
    }
    return fromUtf8(value_text(value));
}

QString fieldLabel(const FieldEntry& entry)
{
    if (!entry.field)
        return fromUtf8(entry.name);
    QString label = fromUtf8(std::string(entry.field->name));
    if (label.isEmpty())
        label = entry.kind == FieldKind::Text ? QStringLiteral("text") : QStringLiteral("value");
    // Elements of a repeated field are counted from one, so element 0 of a four-element field
    // reads "name[1]".
    if (entry.field->count > 1)
        label += QStringLiteral("[%1]").arg(entry.element + 1);
    return label;
}

}  // namespace lumtar
