/*
 * Draws two shaded balls, green and blue, in one slot and shows them in turn from a timer. start
 * only runs the timer, so nothing shows until the first timeout. Each swap hides one ball and
 * shows the other, and stop halts the timer and hides both.
 */
#include "app/ActivityIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace lumtar {

namespace {

constexpr int kBallSize = 14;

QPixmap ballImage(const QColor& colour)
{
    QPixmap image(kBallSize, kBallSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight centre sits up and left at 35% of the size (4.9 px for 14) with a 60% radius,
    // fading from the lightened colour to the plain one.
    QRadialGradient shine(kBallSize * 0.35, kBallSize * 0.35, kBallSize * 0.6);
    shine.setColorAt(0, colour.lighter(180));
    shine.setColorAt(1, colour);
    painter.setBrush(shine);
    painter.setPen(colour.darker(150));
    // Inset by half a pixel with a 13 px diameter so the 1 px outline stays inside the 14 px
    // image.
    painter.drawEllipse(QRectF(0.5, 0.5, kBallSize - 1, kBallSize - 1));
    return image;
}

QLabel* makeBall(QWidget* parent, const char* name, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(ballImage(colour));
    label->setFixedSize(kBallSize, kBallSize);
    label->hide();
    return label;
}

}  // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent)
    : QWidget(parent),
      ball_(makeBall(this, "kulka", QColor(0, 160, 0))),
      blueBall_(makeBall(this, "blue_ball", QColor(0, 0, 255)))
{
    // Both balls share one place; only one is seen at a time.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(ball_);
    layout->addWidget(blueBall_);
    // The 14 px ball plus the 2 px margin on each side.
    setFixedWidth(kBallSize + 4);
    timer_.setObjectName("ball_timer");
    timer_.setInterval(kPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &ActivityIndicator::swap);
}

void ActivityIndicator::start()
{
    timer_.start();
}

void ActivityIndicator::stop()
{
    timer_.stop();
    ball_->hide();
    blueBall_->hide();
}

void ActivityIndicator::swap()
{
    // The first swap shows the green ball, because blueNext_ starts false.
    QLabel* shown = blueNext_ ? blueBall_ : ball_;
    QLabel* hidden = blueNext_ ? ball_ : blueBall_;
    hidden->hide();
    shown->show();
    blueNext_ = !blueNext_;
}

}  // namespace lumtar
