/*
 * Shows one block's records as a read-only grid and keeps its column states in step with the
 * cells. The constructor sorts the image's field entries into one list per record, and the first
 * record's list fixes the columns and their headers. setRecords picks which records appear as
 * rows. refresh then fills those rows from a ConfigImage. Every change to the hidden or disabled
 * field names, and every refill, ends in applyColumnStates, so the rules hold for cells made later
 * too.
 */
#include "app/RecordView.h"

#include <QHeaderView>

#include <algorithm>

#include "app/FieldCell.h"
#include "app/UiText.h"
#include "config/BlockLayout.h"
#include "config/FieldListing.h"

namespace lumtar {

namespace {

QString recordLabel(const BlockLayout& layout, int record)
{
    // When the layout names its records, the name is taken by the record's index; otherwise
    // records count from 1, so record 0 is labelled "1".
    if (!layout.record_names.empty())
        return fromUtf8(std::string(layout.record_names[static_cast<std::size_t>(record)]));
    return QString::number(record + 1);
}

}  // namespace

RecordView::RecordView(BlockId block, QWidget* parent) : QTableWidget(parent), block_(block)
{
    const BlockLayout& layout = block_layout(block);
    records_.resize(layout.record_count);
    // Entries with a negative record or no field are left out. Each record keeps the order of
    // image_fields(), and that order becomes the column order.
    for (const FieldEntry& entry : image_fields())
        if (entry.block == block && entry.record >= 0 && entry.field)
            records_[static_cast<std::size_t>(entry.record)].push_back(&entry);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);

    // A block with no records keeps zero columns. This also keeps applyColumnStates from reaching
    // records_.front() on an empty list.
    if (records_.empty())
        return;
    // refresh indexes every record's list by these columns, so each record is expected to list as
    // many fields as the first one.
    setColumnCount(static_cast<int>(records_.front().size()));
    QStringList headers;
    for (const FieldEntry* entry : records_.front())
        headers << fieldLabel(*entry);
    setHorizontalHeaderLabels(headers);
    setRecords(0, recordCount());
}

void RecordView::setRecords(int first, int count)
{
    first_ = std::clamp(first, 0, recordCount());
    // With 10 records, setRecords(8, 5) shows records 8 and 9 (shown_ = 2), and setRecords(12, 3)
    // gives first_ = 10 and no rows. The cells are not refilled here; refresh does that.
    shown_ = std::clamp(count, 0, recordCount() - first_);
    setRowCount(shown_);
    const BlockLayout& layout = block_layout(block_);
    QStringList labels;
    for (int row = 0; row < shown_; ++row)
        labels << recordLabel(layout, first_ + row);
    setVerticalHeaderLabels(labels);
}

void RecordView::setFieldShown(std::string_view field, bool shown)
{
    if (shown)
        hidden_.erase(std::string(field));
    else
        hidden_.emplace(field);
    applyColumnStates();
}

void RecordView::setFieldEnabled(std::string_view field, bool enabled)
{
    if (enabled)
        disabled_.erase(std::string(field));
    else
        disabled_.emplace(field);
    applyColumnStates();
}

bool RecordView::fieldEnabled(std::string_view field) const
{
    return !disabled_.contains(field);
}

void RecordView::applyColumnStates()
{
    for (int column = 0; column < columnCount(); ++column) {
        // The field's name from the first record stands for the whole column, in every row.
        const std::string_view name = records_.front()[static_cast<std::size_t>(column)]->field->name;
        setColumnHidden(column, hidden_.contains(name));
        const bool enabled = !disabled_.contains(name);
        for (int row = 0; row < rowCount(); ++row)
            if (QTableWidgetItem* cell = item(row, column))
                cell->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    }
}

void RecordView::refresh(const ConfigImage& image)
{
    for (int row = 0; row < shown_; ++row) {
        const auto& fields = records_[static_cast<std::size_t>(first_ + row)];
        for (int column = 0; column < columnCount(); ++column)
            setItem(row, column, new QTableWidgetItem(fieldCellText(image, *fields[static_cast<std::size_t>(column)])));
    }
    // New items carry default flags, so the hidden and disabled states are applied again.
    applyColumnStates();
}

}  // namespace lumtar
