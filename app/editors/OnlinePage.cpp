#include "app/editors/OnlinePage.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumtar {

OnlinePage::OnlinePage(QWidget* parent) : EditorPage(parent), grid_(new QTableWidget(kRows, 1, this))
{
    setObjectName(QStringLiteral("onlinetab"));
    grid_->setObjectName(QStringLiteral("online"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
}

void OnlinePage::spread(const ConfigImage&)
{
}

}  // namespace lumtar
