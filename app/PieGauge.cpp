/*
 * Draws an 18 by 18 pixel round gauge that fills clockwise from twelve o'clock with a percentage,
 * and reports that percentage to assistive tools as a progress bar. A factory installed by the
 * first gauge maps every PieGauge to a PieGaugeAccessible, which reads value() straight from the
 * widget. setValue sends a value-change event so those tools learn of each change.
 */
#include "app/PieGauge.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace lumtar {

namespace {

// What assistive tools read from the gauge: a progress bar with its value.
class PieGaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PieGaugeAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Value)
            return PieGauge::percentText(gauge()->value());
        return QAccessibleWidget::text(which);
    }

    QVariant currentValue() const override { return gauge()->value(); }
    void setCurrentValue(const QVariant&) override {}  // shows progress, takes none
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const PieGauge* gauge() const { return static_cast<const PieGauge*>(widget()); }
};

QAccessibleInterface* gaugeInterface(const QString& className, QObject* object)
{
    // Returning null for any other class leaves it to Qt's other accessibility factories.
    if (className == QLatin1String(PieGauge::staticMetaObject.className()) && object && object->isWidgetType())
        return new PieGaugeAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

PieGauge::PieGauge(QWidget* parent) : QWidget(parent)
{
    // The static initialiser runs once per process, so the factory is installed once however many
    // gauges are made.
    static const bool installed = [] {
        QAccessible::installFactory(gaugeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName("postep");
    setFixedSize(sizeHint());
    setToolTip(percentText(value_));
}

QString PieGauge::percentText(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

void PieGauge::setValue(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    // An unchanged value sends no accessibility event and causes no repaint.
    if (clamped == value_)
        return;
    value_ = clamped;
    setToolTip(percentText(value_));
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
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
    // Insetting by 1.5 keeps the 1 pixel outline inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(circle);
    if (value_ == 0)
        return;
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
    painter.setBrush(palette().color(QPalette::Highlight));
    // A start of 90 * 16 is twelve o'clock, and a negative span turns clockwise. For 25 %, the
    // span is -25 * 360 * 16 / 100 = -1440, which is a quarter turn.
    painter.drawPie(circle, 90 * 16, -value_ * 360 * 16 / 100);
}

}  // namespace lumtar
