#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace lumtar {

// The editors of the grid cells, by the kind the model gives each cell: a drop-down list, a
// spin edit with its range and step, a line edit with a length limit or an input mask, or a
// line edit with an ellipsis button. Check boxes toggle in place (mouse or space bar).
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Opens the dialogue of an ellipsis cell: the text that replaces the cell, or nothing.
    using EllipsisDialog = std::function<std::optional<QString>(const QModelIndex& index, const QString& text)>;

    explicit CellDelegate(QObject* parent = nullptr);

    void setEllipsisDialog(EllipsisDialog dialog) { ellipsisDialog_ = std::move(dialog); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The editor made last; null once it is gone.
    QWidget* lastEditor() const { return lastEditor_; }

private:
    QWidget* remember(QWidget* editor) const;

    EllipsisDialog ellipsisDialog_;
    mutable QPointer<QWidget> lastEditor_;
};

}  // namespace lumtar
