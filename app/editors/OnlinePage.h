#pragma once

#include <QFrame>

#include <array>

#include "app/EditorPage.h"
#include "status/OnlineView.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace lumtar {

// A round coloured lamp of the live views.
class LampWidget : public QFrame {
    Q_OBJECT
public:
    explicit LampWidget(const QString& name, QWidget* parent = nullptr);
    // Lamp::Unchanged keeps the colour it has.
    void light(Lamp lamp);
    QColor colour() const { return colour_; }

private:
    QColor colour_;
};

// The live-status page (`onlinetab`): the input lamps, the grid `online`, the signal bar and
// the direct commands. It shows the module, not the configuration, so spreading leaves it as
// it is.
class OnlinePage : public EditorPage {
    Q_OBJECT
public:
    static constexpr int kRows = kOnlineRowCount;
    static constexpr int kInputs = 12;
    static constexpr int kMostSignal = 31;

    explicit OnlinePage(QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;

    QTableWidget* grid() const { return grid_; }
    LampWidget* lamp(int index) const { return lamps_[index]; }
    // A lamp with its number.
    void setLampVisible(int index, bool visible);
    // Lamps 5-8 (the expander's inputs on models 0 and 1).
    void showExpanderLamps(bool visible);
    QProgressBar* signal() const { return signal_; }
    QPushButton* sendSms() const { return sendSms_; }
    QLineEdit* smsText() const { return smsText_; }
    // The output boxes in bit order, then the ring box.
    QCheckBox* outputBox(int bit) const { return outputs_[bit]; }
    QCheckBox* ringBox() const { return ring_; }

signals:
    void setTimeRequested();
    void setPinRequested();
    void sendSmsRequested();
    void restartCodesRequested();
    // An output box was clicked (ring: the ring box).
    void outputsClicked(bool ring);

private:
    QWidget* buildLamps();
    QWidget* buildCommands();

    QTableWidget* grid_;
    std::array<LampWidget*, kInputs> lamps_{};
    std::array<QLabel*, kInputs> numbers_{};
    QProgressBar* signal_ = nullptr;
    QPushButton* sendSms_ = nullptr;
    QLineEdit* smsText_ = nullptr;
    std::array<QCheckBox*, 8> outputs_{};
    QCheckBox* ring_ = nullptr;
};

}  // namespace lumtar
