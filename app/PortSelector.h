#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace lumtar {

// The port box `Porty` (a listed port or a typed device path) and the autodetection check box
// `skan`, shown on the toolbar beside the open/close button.
class PortSelector : public QWidget {
    Q_OBJECT
public:
    explicit PortSelector(QWidget* parent = nullptr);

    QComboBox* ports() const { return ports_; }
    QCheckBox* scan() const { return scan_; }

    // Puts a device into the box: selects it when listed, otherwise it stands as typed text.
    void preselect(const QString& device);

private:
    QComboBox* ports_;
    QCheckBox* scan_;
};

}  // namespace lumtar
