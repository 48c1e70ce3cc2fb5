#pragma once

#include <QWidget>

namespace lumtar {

// The picture of the Brask-4 input expander (`exp_img`) beside its input lamps: a board with
// the terminals of inputs 5-8, drawn to the widget's size so that it stays sharp at any scale.
class ExpanderPicture : public QWidget {
    Q_OBJECT
public:
    explicit ExpanderPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumtar
