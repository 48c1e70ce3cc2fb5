/*
 * Paints a simple drawing of the input expander board: the board, a terminal block numbered with
 * inputs 5 to 8, and a chip with tracks. Every measure derives from unit, one fifteenth of the
 * drawing's width, so the drawing scales with the widget. The fixed size policy keeps the widget
 * at its size hint.
 */
#include "app/editors/ExpanderPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace lumtar {

namespace {

constexpr int kTerminals = 4;
constexpr int kFirstInput = 5;
const QColor kBoard(0, 110, 60);
const QColor kTerminal(40, 90, 170);
const QColor kChip(30, 30, 30);
const QColor kCopper(200, 170, 80);

}  // namespace

ExpanderPicture::ExpanderPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("exp_img"));
    // With a fixed policy, layouts give the widget exactly sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ExpanderPicture::sizeHint() const
{
    return {150, 90};
}

void ExpanderPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel inset keeps the board's border inside the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    // At the hinted width of 150, area is 148 wide and unit is about 9.87.
    const qreal unit = area.width() / 15.0;

    // The board.
    painter.setPen(QPen(kBoard.darker(150), 1));
    painter.setBrush(kBoard);
    painter.drawRoundedRect(area, unit * 0.6, unit * 0.6);

    // The terminal block along the top edge, one screw per input, its number below.
    const qreal pitch = area.width() * 0.7 / kTerminals;
    const QRectF block(area.left() + unit, area.top() + unit * 0.6, pitch * kTerminals, unit * 2.4);
    painter.setBrush(kTerminal);
    painter.drawRect(block);
    QFont numbers = font();
    // The label font is at least 8 px: 9.87 × 1.4 truncates to 13.
    numbers.setPixelSize(qMax(8, static_cast<int>(unit * 1.4)));
    painter.setFont(numbers);
    for (int n = 0; n < kTerminals; ++n) {
        // Each screw sits at the middle of its cell.
        const QPointF screw(block.left() + pitch * (n + 0.5), block.center().y());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::lightGray);
        painter.drawEllipse(screw, unit * 0.8, unit * 0.8);
        painter.drawLine(screw - QPointF(unit * 0.5, 0), screw + QPointF(unit * 0.5, 0));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(screw.x() - pitch / 2, block.bottom() + unit * 0.3, pitch, unit * 1.8), Qt::AlignCenter,
                         QString::number(kFirstInput + n));
    }

    // The controller and its tracks to the connector on the right.
    const QRectF chip(area.left() + unit * 3.5, area.top() + area.height() * 0.55, unit * 4, area.height() * 0.3);
    painter.setPen(QPen(kCopper, qMax(1.0, unit * 0.25)));
    // The three tracks sit at a quarter, a half and three quarters of the chip's height. They are
    // drawn before the chip so the chip covers their ends.
    for (int n = 0; n < 3; ++n) {
        const qreal y = chip.top() + chip.height() * (n + 1) / 4;
        painter.drawLine(QPointF(chip.right(), y), QPointF(area.right() - unit * 1.5, y));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChip);
    painter.drawRect(chip);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(area.right() - unit * 1.6, chip.top(), unit * 0.9, chip.height()));
}

}  // namespace lumtar
