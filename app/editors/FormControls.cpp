/*
 * Factories for unparented form controls, each named for the catalogue, plus helpers that put a
 * control into a form row and refill a combo box from a core list.
 */
#include "app/editors/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/UiText.h"
#include "app/editors/EditorContext.h"

namespace lumtar {

QSpinBox* spinBox(const char* name, Range range, const QString& suffix)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(range.min, range.max);
    box->setSingleStep(range.step);
    box->setSuffix(suffix);
    return box;
}

QCheckBox* checkBox(const char* name)
{
    auto* box = new QCheckBox;
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* comboBox(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

QLineEdit* lineEdit(const char* name, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // Wide enough for its longest text.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(std::min(maxLength, 32), QLatin1Char('W'))) / 2 + 16);
    return edit;
}

void addRow(QFormLayout* form, QWidget* control)
{
    // A check box carries its own caption.
    if (qobject_cast<QCheckBox*>(control)) {
        form->addRow(control);
        return;
    }
    // The label is created without text. Its name, "Label_" plus the control's name, is what the
    // catalogue uses to caption it.
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("Label_") + control->objectName());
    label->setBuddy(control);
    form->addRow(label, control);
}

void fillList(QComboBox* box, std::span<const ListItem> list, const EditorContext& context)
{
    // The index is kept across the refill. If the new list is too short for it, for example index
    // 4 with 3 items, the choice becomes -1.
    const int current = box->currentIndex();
    box->clear();
    for (const ListItem& item : list)
        box->addItem(item.ids >= 0 ? context.text(item.ids) : fromUtf8(std::string(item.literal)));
    box->setCurrentIndex(current < box->count() ? current : -1);
}

}  // namespace lumtar
