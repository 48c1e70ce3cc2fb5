#include "app/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

#include "app/PieGauge.h"

namespace lumtar {

namespace {

QLabel* makePanel(QStatusBar* bar, const char* name)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar)
    : panels_{makePanel(bar, "panel0"), makePanel(bar, "panel1")}, gauge_(new PieGauge(bar)), percent_(new QLabel(bar))
{
    percent_->setObjectName("postep_procent");
    // Room for "100 %", so that the panels do not move while it counts.
    percent_->setMinimumWidth(percent_->fontMetrics().horizontalAdvance(PieGauge::percentText(100)));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->setSizeGripEnabled(false);
    panels_[0]->setFixedWidth(400);
    panels_[1]->setMinimumWidth(60);
    bar->addWidget(panels_[0]);
    bar->addWidget(panels_[1], 1);
    bar->addPermanentWidget(percent_);
    bar->addPermanentWidget(gauge_);
    setGaugeVisible(false);
}

void StatusPanels::setText(int panel, const QString& text)
{
    if (panel < 0 || panel >= kPanelCount)
        return;
    panels_[panel]->setText(text);
    // The panels keep their fixed widths; a longer text can still be read whole.
    panels_[panel]->setToolTip(text);
}

QString StatusPanels::text(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? panels_[panel]->text() : QString();
}

void StatusPanels::setGaugeVisible(bool visible)
{
    // An idle gauge tells no percentage; a running one starts from where it stands.
    if (visible) {
        percent_->setText(PieGauge::percentText(gauge_->value()));
    } else {
        gauge_->setValue(0);
        percent_->clear();
    }
    gauge_->setVisible(visible);
    percent_->setVisible(visible);
}

void StatusPanels::setGauge(int percent)
{
    gauge_->setValue(percent);
    percent_->setText(PieGauge::percentText(gauge_->value()));
}

void StatusPanels::setGaugeName(const QString& name)
{
    gauge_->setAccessibleName(name);
    percent_->setAccessibleName(name);
}

}  // namespace lumtar
