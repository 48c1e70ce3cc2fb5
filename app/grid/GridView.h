#pragma once

#include <QTableView>

namespace lumtar {

class CellDelegate;

// The view of an editor grid: cells edit by double click, F2 or typing, Tab moves between
// cells, the space bar toggles a check box.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(const char* name, QWidget* parent = nullptr);

    CellDelegate* cellDelegate() const { return delegate_; }

    // Ends an edit under way, keeping what was typed: before the image is saved or written.
    void commitPendingEdit();

    // As tall as its rows; the page around it scrolls.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    CellDelegate* delegate_;
};

}  // namespace lumtar
