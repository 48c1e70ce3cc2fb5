#pragma once

#include <QGroupBox>

#include <map>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace lumtar {

class Catalogue;
class LampWidget;
struct CameraView;
struct KeypadColumn;
struct UnitField;

// The live-status parts of the accessory pages, placed beside their editors.

// The power-supply unit's labels and lamps (`dunar_connect`, `aku_off`, ..., `userpilot`).
class PowerSupplyStatusGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit PowerSupplyStatusGroup(QWidget* parent = nullptr);
    // Texts and colours of one message; a field not listed keeps what it shows.
    void display(const std::vector<UnitField>& fields, const Catalogue& catalogue);
    QLabel* label(const std::string& name) const;
    LampWidget* lamp(const std::string& name) const;

private:
    std::map<std::string, QLabel*, std::less<>> labels_;
    std::map<std::string, LampWidget*, std::less<>> lamps_;
};

// The camera module: its state, `mms_status`, the picture buttons and the picture `mmspic`.
class CameraStatusGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit CameraStatusGroup(QWidget* parent = nullptr);
    void display(const CameraView& view, const Catalogue& catalogue);
    // False when the bytes are no picture Qt can read: nothing is shown then.
    bool showPicture(const QByteArray& jpeg);
    QTableWidget* cells() const { return cells_; }
    QLabel* picture() const { return picture_; }
    QPushButton* saveButton() const { return save_; }

signals:
    // picture 1..4
    void pictureRequested(int picture);
    void saveRequested();

private:
    QLabel* unit_;
    QTableWidget* cells_;
    QLabel* picture_;
    QPushButton* save_;
};

// The keypad displays' state, `lcdonline`: one column per display.
class KeypadStatusGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kRows = 8;
    explicit KeypadStatusGroup(QWidget* parent = nullptr);
    // which: display 0 or 1
    void display(int which, const KeypadColumn& column, const Catalogue& catalogue);
    void showVersions(int which, const QString& software, const QString& hardware);
    QTableWidget* grid() const { return grid_; }

private:
    void setCell(int row, int which, const QString& text);

    QTableWidget* grid_;
};

}  // namespace lumtar
