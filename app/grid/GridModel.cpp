/*
 * Maps what a subclass says about each cell onto Qt's roles and item flags, so a view asks only
 * this class. A check cell answers the check-state role and, if it has a label, the display role;
 * every other kind shows value() for both display and edit. An accepted edit goes through store(),
 * then the whole table is reported changed and edited() is emitted. Headers fall back to 1-based
 * section numbers, and reload() makes every attached view read cell() and value() again.
 */
#include "app/grid/GridModel.h"

namespace lumtar {

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const CellFormat format = cell(index.row(), index.column());
    if (format.kind == CellKind::Check) {
        // The stored bool becomes Qt::Checked or Qt::Unchecked; no partial state is ever reported.
        if (role == Qt::CheckStateRole)
            return value(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole && !format.label.isEmpty())
            return format.label;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value(index.row(), index.column());
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A cell whose format is disabled gets only ItemIsSelectable from flags(), so it is refused
    // here before any store.
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEnabled))
        return false;
    const CellKind kind = cell(index.row(), index.column()).kind;
    if (kind == CellKind::Fixed)
        return false;
    if (kind == CellKind::Check) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only Qt::Checked (2) stores true; Qt::Unchecked and Qt::PartiallyChecked both store
        // false.
        store(index.row(), index.column(), value.toInt() == Qt::Checked);
    } else {
        if (role != Qt::EditRole)
            return false;
        store(index.row(), index.column(), value);
    }
    // A gather may change other cells of the record (a cut text, a reduced code).
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    // Emitted only after a store has gone through, never from reload() or setHeaders().
    emit edited();
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const CellFormat format = cell(index.row(), index.column());
    if (!format.enabled)
        return Qt::ItemIsSelectable;
    switch (format.kind) {
    case CellKind::Fixed:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case CellKind::Check:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    default:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const QStringList& headers = orientation == Qt::Horizontal ? columnHeaders_ : rowHeaders_;
    if (section >= 0 && section < headers.size())
        return headers[section];
    // A missing header shows its 1-based number: with two row headers, row section 4 shows 5.
    return section + 1;
}

void GridModel::setHeaders(const QStringList& columns, const QStringList& rows)
{
    columnHeaders_ = columns;
    rowHeaders_ = rows;
    // The guard keeps the last section from becoming -1 on an empty model.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridModel::reload()
{
    // Nothing happens between the two calls because the model holds no copies: the reset alone
    // makes views query cell() and value() afresh.
    beginResetModel();
    endResetModel();
}

}  // namespace lumtar
