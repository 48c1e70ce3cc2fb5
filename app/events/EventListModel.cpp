/*
 * Keeps the event grid's rows as decoded EventRow texts, plus a per-row flag saying whether column
 * 0 shows that row's number, and serves both to the view through data. Header texts are looked up
 * in the catalogue. The row count changes only by a reset in setShownRows, or by an insert when
 * showEvents gets more events than there are rows. emptyRows, numberRows and showEvents otherwise
 * rewrite rows in place and report them through changed as one dataChanged span.
 */
#include "app/events/EventListModel.h"

#include <algorithm>
#include <iterator>

#include "app/UiText.h"
#include "base/MessageKeys.h"

namespace lumtar {

namespace {

// Catalogue keys of the header texts, indexed by column; the assert keeps the list exactly as long
// as kColumns.
constexpr int kHeaders[] = {ids::kEventNumberHeader, ids::kDateTimeHeader, ids::kEventHeader,
                            ids::kAdditionalInfoHeader};
static_assert(std::size(kHeaders) == EventListModel::kColumns);

// Column 0 never reaches here, because data answers it with the row number first.
const std::string& columnText(const EventRow& row, int column)
{
    switch (column) {
    case 1:
        return row.date_time;
    case 2:
        return row.event;
    default:
        return row.detail;
    }
}

}  // namespace

EventListModel::EventListModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue)
{
}

void EventListModel::setShownRows(int rows)
{
    // One reset rather than row by row: the view lays itself out once.
    beginResetModel();
    // Rows kept by the resize keep their texts, but every row, old or new, is numbered again.
    rows_.resize(static_cast<std::size_t>(rows));
    numbered_.assign(rows_.size(), true);
    endResetModel();
}

void EventListModel::numberRows()
{
    numbered_.assign(numbered_.size(), true);
    changed(0, rowCount() - 1);
}

void EventListModel::emptyRows(int lastRow, bool withNumbers)
{
    // Clamped to the row count: emptying 90 rows of a 50-row grid clears rows 0..49 only.
    const int last = std::min(lastRow, rowCount());
    for (std::size_t row = 0; row < static_cast<std::size_t>(last); ++row) {
        rows_[row] = {};
        // Rows whose numbers are taken here stay blank in column 0 until numberRows or
        // setShownRows restores them.
        if (withNumbers)
            numbered_[row] = false;
    }
    changed(0, last - 1);
}

void EventListModel::showEvents(std::vector<EventRow> events)
{
    // The grid grows only when there are more events than rows; for example, 120 events into 90
    // rows inserts rows 90..119, numbered. Rows past the last event keep their old texts.
    if (events.size() > rows_.size()) {
        beginInsertRows({}, rowCount(), static_cast<int>(events.size()) - 1);
        rows_.resize(events.size());
        numbered_.resize(events.size(), true);
        endInsertRows();
    }
    const int count = static_cast<int>(events.size());
    std::ranges::move(events, rows_.begin());
    changed(0, count - 1);
}

void EventListModel::relabel()
{
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void EventListModel::changed(int firstRow, int lastRow)
{
    // An empty span, as from a zero-row grid or an empty event list, emits nothing.
    if (lastRow >= firstRow)
        emit dataChanged(index(firstRow, 0), index(lastRow, kColumns - 1), {Qt::DisplayRole});
}

int EventListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EventListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant EventListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (index.column() == 0)
        return numbered_[row] ? QString::number(index.row() + 1) : QString();
    return fromUtf8(columnText(rows_[row], index.column()));
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside 0..3 are left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return uiText(catalogue_, kHeaders[section]);
}

}  // namespace lumtar
