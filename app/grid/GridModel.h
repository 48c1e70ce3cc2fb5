#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "app/grid/CellFormat.h"

namespace lumtar {

// A table model over one editor grid. A subclass says what each cell is (cell()), what it shows
// (value()) and where an edit goes (store()); it reads and writes the configuration image
// through the core's spread and gather rules, so that an edit is in the image as soon as it is
// made and every grid over the same records shows it.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual CellFormat cell(int row, int column) const = 0;
    // Text for the text and list kinds, a number for Spin, a bool for Check.
    virtual QVariant value(int row, int column) const = 0;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Header texts, column headers first; missing ones show the section number.
    void setHeaders(const QStringList& columns, const QStringList& rows = {});
    // Everything is shown again, from the image.
    void reload();

signals:
    // A cell was changed by the user.
    void edited();

protected:
    virtual void store(int row, int column, const QVariant& value) = 0;

private:
    QStringList columnHeaders_;
    QStringList rowHeaders_;
};

}  // namespace lumtar
