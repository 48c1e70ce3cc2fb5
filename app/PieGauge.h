#pragma once

#include <QWidget>

namespace lumtar {

// The small round progress gauge of the main window: a pie that fills clockwise from the top.
// Its tool tip and its accessible value tell the percentage too.
class PieGauge : public QWidget {
    Q_OBJECT
public:
    explicit PieGauge(QWidget* parent = nullptr);

    // 0..100; values outside are held at the nearest end.
    void setValue(int percent);
    int value() const { return value_; }
    // "42 %"
    static QString percentText(int percent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
};

}  // namespace lumtar
