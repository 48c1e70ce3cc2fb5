#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace lumtar {

// Two small balls, `kulka` and `blue_ball`, that take turns every 400 ms while a session is
// open, so the user sees the link is alive; both are hidden when it stops.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 400;

    explicit ActivityIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool running() const { return timer_.isActive(); }

    QLabel* ball() const { return ball_; }
    QLabel* blueBall() const { return blueBall_; }

private:
    void swap();

    QLabel* ball_;
    QLabel* blueBall_;
    QTimer timer_;
    bool blueNext_ = false;
};

}  // namespace lumtar
