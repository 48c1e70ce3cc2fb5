#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace lumtar {

class PieGauge;

// The status bar: panel 0 carries the progress and outcome texts, panel 1 the module model and
// firmware version; the pie gauge sits at the right end with its percentage beside it, both
// hidden while nothing runs.
class StatusPanels {
public:
    static constexpr int kPanelCount = 2;

    explicit StatusPanels(QStatusBar* bar);

    void setText(int panel, const QString& text);
    QString text(int panel) const;

    void setGaugeVisible(bool visible);
    void setGauge(int percent);
    PieGauge* gauge() const { return gauge_; }
    QLabel* percent() const { return percent_; }
    // What assistive tools call the gauge, in the active language.
    void setGaugeName(const QString& name);

private:
    QLabel* panels_[kPanelCount];
    PieGauge* gauge_;
    QLabel* percent_;
};

}  // namespace lumtar
