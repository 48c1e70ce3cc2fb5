#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "app/grid/GridModel.h"

namespace lumtar {

// One field of a record as a grid shows it: its cell kind and limits, and how its value comes
// out of the record's row and goes back in.
template <typename Row>
struct GridField {
    std::function<CellFormat(int record)> format;
    std::function<QVariant(const Row&, int record)> get;
    std::function<void(Row&, const QVariant&)> set;
};

// How a grid reaches its records: how many there are, and the core's spread and gather of one.
template <typename Row>
struct GridRecords {
    std::function<int()> count;
    std::function<Row(int record)> spread;
    std::function<void(int record, const Row&)> gather;
};

// A record of a grid whose records are all parts of one value struct of the core (a channel,
// a panel, a row of names): the struct as spread, and which part this record is.
template <typename Values>
struct ValueSlot {
    Values values;
    int index = 0;
};

// `count` such records: each spread from the whole struct, each edit gathered whole.
template <typename Values>
GridRecords<ValueSlot<Values>> valueSlots(int count, std::function<Values()> spread,
                                          std::function<void(const Values&)> gather)
{
    return {[count] { return count; },
            [spread](int index) { return ValueSlot<Values>{spread(), index}; },
            [gather](int, const ValueSlot<Values>& slot) { gather(slot.values); }};
}

// A grid of records, one per row (or one per column, for grids that show a record down a
// column), one field per column (or row). An edit spreads the record afresh, changes the one
// field and gathers the record, so the image always holds what the grid shows and the bytes of
// records nobody edited stay as they came.
template <typename Row>
class RecordGridModel : public GridModel {
public:
    RecordGridModel(GridRecords<Row> records, Qt::Orientation recordsRun, QObject* parent = nullptr)
        : GridModel(parent), records_(std::move(records)), recordsDown_(recordsRun == Qt::Vertical)
    {
    }

    // The fields shown, in order; set again when the model or the language changes.
    void setFields(std::vector<GridField<Row>> fields)
    {
        beginResetModel();
        fields_ = std::move(fields);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : (recordsDown_ ? records_.count() : fieldCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : (recordsDown_ ? fieldCount() : records_.count());
    }

    CellFormat cell(int row, int column) const override
    {
        const auto [record, field] = place(row, column);
        return fields_[field].format(record);
    }

    QVariant value(int row, int column) const override
    {
        const auto [record, field] = place(row, column);
        return fields_[field].get(records_.spread(record), record);
    }

protected:
    void store(int row, int column, const QVariant& value) override
    {
        const auto [record, field] = place(row, column);
        Row edited = records_.spread(record);
        fields_[field].set(edited, value);
        records_.gather(record, edited);
    }

private:
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    std::pair<int, std::size_t> place(int row, int column) const
    {
        return recordsDown_ ? std::pair{row, static_cast<std::size_t>(column)}
                            : std::pair{column, static_cast<std::size_t>(row)};
    }

    GridRecords<Row> records_;
    bool recordsDown_;
    std::vector<GridField<Row>> fields_;
};

}  // namespace lumtar
