#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "events/EventDecoding.h"

namespace lumtar {

class Catalogue;

// The events grid `lista_zdarzen` as a table model: column 0 the row's number, then the date
// and time, the event and the additional information of each decoded row. The header row is
// the view's; its texts come from the catalogue in the active language.
class EventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    explicit EventListModel(const Catalogue& catalogue, QObject* parent = nullptr);

    // The rows the model shows (90 or 1000), every one numbered; rows kept keep their texts.
    void setShownRows(int rows);
    // Numbers every row again (an erase takes the numbers away).
    void numberRows();
    // Empties the texts of rows 1..lastRow, and with numbers their numbers too.
    void emptyRows(int lastRow, bool withNumbers);
    // Decoded events into rows 1..count; more events than rows add rows.
    void showEvents(std::vector<EventRow> events);
    // After a language switch: the header in the active language.
    void relabel();

    const std::vector<EventRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void changed(int firstRow, int lastRow);

    const Catalogue& catalogue_;
    std::vector<EventRow> rows_;
    std::vector<bool> numbered_;
};

}  // namespace lumtar
