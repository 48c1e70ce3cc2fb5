#include "app/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

#include "app/PieGauge.h"

namespace lumtar {

namespace {

QLabel* makePanel(QStatusBar* bar, const char* name, int width)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(width);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar)
    : panels_{makePanel(bar, "panel0", 400), makePanel(bar, "panel1", 60)}, gauge_(new PieGauge(bar))
{
    bar->setSizeGripEnabled(false);
    panels_[0]->setFixedWidth(400);
    bar->addWidget(panels_[0]);
    bar->addWidget(panels_[1], 1);
    bar->addPermanentWidget(gauge_);
    gauge_->hide();
}

void StatusPanels::setText(int panel, const QString& text)
{
    if (panel >= 0 && panel < kPanelCount)
        panels_[panel]->setText(text);
}

QString StatusPanels::text(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? panels_[panel]->text() : QString();
}

void StatusPanels::setGaugeVisible(bool visible)
{
    gauge_->setVisible(visible);
}

void StatusPanels::setGauge(int percent)
{
    gauge_->setValue(percent);
}

}  // namespace lumtar
