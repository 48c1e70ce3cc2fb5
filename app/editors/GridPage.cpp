#include "app/editors/GridPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/grid/GridModel.h"
#include "app/grid/GridView.h"

namespace lumtar {

GridPage::GridPage(const char* name, QWidget* parent) : EditorPage(parent), layout_(new QGridLayout(this))
{
    setObjectName(QString::fromLatin1(name));
}

GridView* GridPage::addGrid(const char* group, const char* name, GridModel* model, int row, int column,
                            int columnSpan)
{
    QGroupBox* box = this->group(group);
    if (!box) {
        box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(group));
        box->setLayout(new QVBoxLayout);
        layout_->addWidget(box, row, column, 1, columnSpan);
    }
    auto* view = new GridView(name, box);
    model->setParent(view);
    view->setModel(model);
    box->layout()->addWidget(view);
    views_.push_back(view);
    connect(model, &GridModel::edited, this, &EditorPage::edited);
    return view;
}

QGroupBox* GridPage::group(const char* name) const
{
    return findChild<QGroupBox*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void GridPage::spread(const ConfigImage&)
{
    for (GridView* view : views_)
        static_cast<GridModel*>(view->model())->reload();
}

void GridPage::gather()
{
    for (GridView* view : views_)
        view->commitPendingEdit();
}

}  // namespace lumtar
