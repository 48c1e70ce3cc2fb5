/*
 * Sets up a table view for a grid that grows to fit all its rows and never scrolls vertically,
 * with the cell delegate that makes the editors. sizeHint() sums the frame, header, rows and any
 * horizontal scroll bar. commitPendingEdit() lets the caller end an open editor, keeping its text,
 * and event() keeps an unmodified F2 for cell editing.
 */
#include "app/grid/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "app/grid/CellDelegate.h"

namespace lumtar {

GridView::GridView(const char* name, QWidget* parent) : QTableView(parent), delegate_(new CellDelegate(this))
{
    setObjectName(QString::fromLatin1(name));
    // The delegate is a child of the view, so it lives exactly as long as the view.
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The page scrolls, not the grid: a grid is as tall as its rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // sizeHint() adds the scroll bar's height only when the bar has a range, so a change of range
    // must ask the layout for a new size.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &QWidget::updateGeometry);
}

QSize GridView::sizeHint() const
{
    // Worked example: frame 1, header 25, three rows of 30 and no scroll bar give 2 + 25 + 90 =
    // 117.
    int height = 2 * frameWidth();
    if (horizontalHeader()->isVisible())
        height += horizontalHeader()->sizeHint().height();
    if (model())
        for (int row = 0; row < model()->rowCount(); ++row)
            height += rowHeight(row) > 0 ? rowHeight(row) : verticalHeader()->defaultSectionSize();
    if (horizontalScrollBar()->maximum() > 0)
        height += horizontalScrollBar()->sizeHint().height();
    return {QTableView::sizeHint().width(), height};
}

void GridView::commitPendingEdit()
{
    QWidget* editor = delegate_->lastEditor();
    // The editor pointer is null once the editor has been destroyed, so both checks are needed.
    if (state() != QAbstractItemView::EditingState || !editor)
        return;
    commitData(editor);
    // Data is committed first, and closing with NoHint keeps the current cell instead of moving
    // on.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GridView::event(QEvent* event)
{
    // F2 edits the current cell here, rather than reaching a window shortcut of the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && currentIndex().isValid() &&
            (currentIndex().flags() & Qt::ItemIsEditable)) {
            // Accepting the override sends F2 on to the view as an ordinary key press, where the
            // EditKeyPressed trigger opens the editor.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

}  // namespace lumtar
