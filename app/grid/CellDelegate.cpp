#include "app/grid/CellDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "app/grid/GridModel.h"

namespace lumtar {

namespace {

const GridModel* gridOf(const QModelIndex& index)
{
    return qobject_cast<const GridModel*>(index.model());
}

// A line edit with a button that opens a dialogue for the cell's text. The line edit keeps the
// focus, so the cell edits as any other text cell.
class EllipsisEditor : public QWidget {
public:
    EllipsisEditor(QWidget* parent, const std::function<void(EllipsisEditor*)>& open) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ellipsis"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line_ = new QLineEdit(this);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("ellipsisButton"));
        button->setText(QStringLiteral("…"));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(line_, 1);
        layout->addWidget(button);
        setFocusProxy(line_);
        connect(button, &QToolButton::clicked, this, [this, open] { open(this); });
    }

    QLineEdit* line() const { return line_; }

private:
    QLineEdit* line_;
};

// What an editor holds, in the form the model takes it; nothing for an editor of another kind.
QVariant editorValue(QWidget* editor)
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->currentIndex() >= 0 ? QVariant(box->currentText()) : QVariant();
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        return spin->value();
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor))
        return ellipsis->line()->text();
    return {};
}

// Set when the editor was filled, so that closing an editor the user did not change writes
// nothing: a spin edit clamps a stored value outside its range, and that is not an edit.
constexpr const char* kShownValue = "lumtarShownValue";

}  // namespace

CellDelegate::CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel* grid = gridOf(index);
    if (!grid)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const CellFormat format = grid->cell(index.row(), index.column());
    switch (format.kind) {
    case CellKind::List: {
        auto* box = new QComboBox(parent);
        box->addItems(format.choices);
        return remember(box);
    }
    case CellKind::Spin: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(format.minimum, format.maximum);
        spin->setSingleStep(format.step);
        return remember(spin);
    }
    case CellKind::Text:
    case CellKind::Masked: {
        auto* line = new QLineEdit(parent);
        if (format.maxLength > 0)
            line->setMaxLength(format.maxLength);
        if (!format.inputMask.isEmpty())
            line->setInputMask(format.inputMask);
        return remember(line);
    }
    case CellKind::Ellipsis: {
        const QPersistentModelIndex cellIndex(index);
        auto* editor = new EllipsisEditor(parent, [this, cellIndex](EllipsisEditor* self) {
            if (!ellipsisDialog_ || !cellIndex.isValid())
                return;
            if (const auto text = ellipsisDialog_(cellIndex, self->line()->text())) {
                self->line()->setText(*text);
                auto* delegate = const_cast<CellDelegate*>(this);
                emit delegate->commitData(self);
                emit delegate->closeEditor(self);
            }
        });
        if (format.maxLength > 0)
            editor->line()->setMaxLength(format.maxLength);
        return remember(editor);
    }
    case CellKind::Fixed:
    case CellKind::Check:
        break;
    }
    return nullptr;
}


QWidget* CellDelegate::remember(QWidget* editor) const
{
    lastEditor_ = editor;
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(box->findText(value.toString()));
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value.toInt());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value.toString());
    else if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor))
        ellipsis->line()->setText(value.toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
    editor->setProperty(kShownValue, editorValue(editor));
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!gridOf(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A list cell showing a value its list does not have keeps it until a choice is made.
    const QVariant value = editorValue(editor);
    if (value.isValid() && value != editor->property(kShownValue))
        model->setData(index, value, Qt::EditRole);
}

}  // namespace lumtar
