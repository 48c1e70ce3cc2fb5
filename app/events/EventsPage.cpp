/*
 * Builds the events page: a read-only, row-selecting table over an EventListModel, with fixed row
 * heights and column widths. Three buttons only re-emit the page's request signals when clicked.
 * The model's row count comes from the model layout. Each showing of the page relabels the header
 * and renumbers every row.
 */
#include "app/events/EventsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/events/EventListModel.h"
#include "config/ModelLayout.h"

namespace lumtar {

namespace {

// Widths of columns 0 to 2; column 3 takes the rest of the width, because the last section
// stretches.
constexpr int kNumberWidth = 48;
constexpr int kDateTimeWidth = 130;
constexpr int kEventWidth = 300;

}  // namespace

EventsPage::EventsPage(const Catalogue& catalogue, QWidget* parent)
    : EditorPage(parent), model_(new EventListModel(catalogue, this)), grid_(new QTableView(this))
{
    setObjectName("zdarzenia");
    grid_->setObjectName("lista_zdarzen");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    // Fixed widths and heights: nothing is measured over a thousand rows when they fill.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is six pixels taller than the font's line height.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, kNumberWidth);
    grid_->setColumnWidth(1, kDateTimeWidth);
    grid_->setColumnWidth(2, kEventWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton("event_read", &EventsPage::readRequested));
    buttons->addWidget(addButton("event_del", &EventsPage::eraseRequested));
    buttons->addWidget(addButton("przepisz", &EventsPage::saveRequested));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
}

QPushButton* EventsPage::addButton(const char* name, void (EventsPage::*requested)())
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    // The request signal is connected as the slot, so a click simply re-emits it.
    connect(button, &QPushButton::clicked, this, requested);
    return button;
}

void EventsPage::applyLayout(const ModelLayout& layout)
{
    // layout.event_rows sets how many rows the grid has; rows that are kept keep their texts.
    model_->setShownRows(layout.event_rows);
}

void EventsPage::spread(const ConfigImage&) {}

void EventsPage::relabel()
{
    model_->relabel();
}

void EventsPage::showEvent(QShowEvent* event)
{
    // The header is relabelled and the rows renumbered before the base handler runs, so the page
    // appears with current header texts and every number back.
    model_->relabel();
    model_->numberRows();
    EditorPage::showEvent(event);
}

}  // namespace lumtar
