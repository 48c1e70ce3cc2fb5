#include "app/PieGauge.h"

#include <QPainter>

#include <algorithm>

namespace lumtar {

PieGauge::PieGauge(QWidget* parent) : QWidget(parent)
{
    setObjectName("postep");
    setFixedSize(sizeHint());
}

void PieGauge::setValue(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped == value_)
        return;
    value_ = clamped;
    update();
}

QSize PieGauge::sizeHint() const
{
    return {18, 18};
}

void PieGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(circle);
    if (value_ == 0)
        return;
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawPie(circle, 90 * 16, -value_ * 360 * 16 / 100);
}

}  // namespace lumtar
