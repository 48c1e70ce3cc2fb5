#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace lumtar {

// The "Info" tab shown by Help > About: program name, version and the Ok button that hides it.
class InfoPage : public QWidget {
    Q_OBJECT
public:
    explicit InfoPage(QWidget* parent = nullptr);

    void setVersion(const QString& version);
    QString version() const;
    QPushButton* okButton() const { return ok_; }

private:
    QLabel* version_;
    QPushButton* ok_;
};

}  // namespace lumtar
