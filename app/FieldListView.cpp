/*
 * Shows the image's fields that belong to the chosen blocks in a two-column, read-only table. The
 * constructor fixes the rows and their names once, and refresh() rewrites the value column from an
 * image. A set of disabled (block, field name) pairs greys rows out. Rows follow the order of
 * image_fields(), and row N shows entries_[N].
 */
#include "app/FieldListView.h"

#include <QHeaderView>

#include <algorithm>

#include "app/FieldCell.h"
#include "app/UiText.h"
#include "config/BlockLayout.h"
#include "config/FieldListing.h"

namespace lumtar {

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

}  // namespace

FieldListView::FieldListView(std::initializer_list<BlockId> blocks, QWidget* parent) : QTableWidget(parent)
{
    for (const FieldEntry& entry : image_fields()) {
        // Entries without a field description are skipped, as are entries of other blocks;
        // applyRowStates() dereferences entry.field, so every kept row needs one.
        if (!entry.field || std::ranges::find(blocks, entry.block) == blocks.end())
            continue;
        // A block made of records alone (the mains texts) is listed record by record.
        if (entry.record < 0 || block_layout(entry.block).fields.empty())
            entries_.push_back(&entry);
    }

    // The name column is filled once below; only the value column depends on the image.
    setColumnCount(2);
    setRowCount(static_cast<int>(entries_.size()));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Rows are six pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (int row = 0; row < rowCount(); ++row)
        setItem(row, kNameColumn, new QTableWidgetItem(fromUtf8(entries_[static_cast<std::size_t>(row)]->name)));
}

// Repaints the rows at once, so the greying shows before the next refresh. Disabling a pair twice,
// or enabling one that was never disabled, changes nothing.
void FieldListView::setFieldEnabled(BlockId block, std::string_view field, bool enabled)
{
    if (enabled)
        disabled_.erase(std::pair(block, std::string(field)));
    else
        disabled_.emplace(block, std::string(field));
    applyRowStates();
}

bool FieldListView::fieldEnabled(BlockId block, std::string_view field) const
{
    return !disabled_.contains(std::pair(block, std::string(field)));
}

// A linear search by full entry name; the first match wins.
int FieldListView::rowOf(std::string_view name) const
{
    const auto found = std::ranges::find(entries_, name, &FieldEntry::name);
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

// A disabled row's cells lose every flag, so they can be neither selected nor enabled. Value cells
// are touched only once they exist, which is after the first refresh().
void FieldListView::applyRowStates()
{
    for (int row = 0; row < rowCount(); ++row) {
        const FieldEntry& entry = *entries_[static_cast<std::size_t>(row)];
        const bool enabled = fieldEnabled(entry.block, entry.field->name);
        for (int column : {kNameColumn, kValueColumn})
            if (QTableWidgetItem* cell = item(row, column))
                cell->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    }
}

// The new items replace the old value cells and carry default flags, so the row states must be
// applied again afterwards.
void FieldListView::refresh(const ConfigImage& image)
{
    for (int row = 0; row < rowCount(); ++row)
        setItem(row, kValueColumn, new QTableWidgetItem(fieldCellText(image, *entries_[static_cast<std::size_t>(row)])));
    applyRowStates();
}

}  // namespace lumtar
