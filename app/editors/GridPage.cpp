/*
 * Base page that places grids, form groups and sections in one grid layout inside a scroll area.
 * addGrid creates or reuses a group box by name, records each view in views_ and forwards its
 * model's edits as page edits. spread reloads every model, and gather commits any cell edit still
 * open in each view.
 */
#include "app/editors/GridPage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/grid/GridModel.h"
#include "app/grid/GridView.h"

namespace lumtar {

GridPage::GridPage(const char* name, QWidget* parent) : EditorPage(parent)
{
    setObjectName(QString::fromLatin1(name));
    // Grids take the height of their rows; what does not fit the window scrolls as one page.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    layout_ = new QGridLayout(content);
    // The stretch on row kRows, below the rows pages use, takes the spare height so groups stay
    // packed at the top.
    layout_->setRowStretch(kRows, 1);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

GridView* GridPage::addGrid(const char* group, const char* name, GridModel* model, int row, int column,
                            int columnSpan, Stack stack)
{
    // A second grid with an existing group name goes into that box, and its row, column, span and
    // stack arguments are ignored.
    QGroupBox* box = this->group(group);
    if (!box) {
        box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(group));
        if (stack == Stack::Down)
            box->setLayout(new QVBoxLayout);
        else
            box->setLayout(new QHBoxLayout);
        layout_->addWidget(box, row, column, 1, columnSpan);
        // A fixed vertical policy keeps the box at its content's height instead of stretching.
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    auto* view = new GridView(name, box);
    // The view becomes the model's parent, so the model is deleted with the view.
    model->setParent(view);
    view->setModel(model);
    box->layout()->addWidget(view);
    views_.push_back(view);
    connect(model, &GridModel::edited, this, &EditorPage::edited);
    // After a reset the row count may change, so the view's size hint is recomputed.
    connect(model, &QAbstractItemModel::modelReset, view, &QWidget::updateGeometry);
    return view;
}

QFormLayout* GridPage::addForm(const char* group, int row, int column, int columnSpan)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromLatin1(group));
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout_->addWidget(box, row, column, 1, columnSpan);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return form;
}

void GridPage::addSection(QWidget* section, int row, int column, int columnSpan)
{
    // Parented to the scrolled content widget, so the section scrolls with the grids.
    section->setParent(layout_->parentWidget());
    layout_->addWidget(section, row, column, 1, columnSpan);
}

QGroupBox* GridPage::group(const char* name) const
{
    // findChild searches all descendants and returns the first box with this object name.
    return findChild<QGroupBox*>(QString::fromLatin1(name));
}

void GridPage::spread(const ConfigImage&)
{
    // The cast relies on every view in views_ having received a GridModel in addGrid.
    for (GridView* view : views_)
        static_cast<GridModel*>(view->model())->reload();
}

void GridPage::gather()
{
    for (GridView* view : views_)
        view->commitPendingEdit();
}

}  // namespace lumtar
