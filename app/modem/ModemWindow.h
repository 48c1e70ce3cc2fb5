#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace lumtar {

class Catalogue;
class Message;

// The modem window (`Tmodemwin`): a small stay-on-top tool window whose read-only log
// `connectlog` shows the progress of a data call. Closing it changes nothing else.
class ModemWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 472;
    static constexpr int kHeight = 214;

    ModemWindow(const Catalogue& catalogue, QWidget* parent);

    void append(const Message& line);
    void clearLog();
    // The caption in the active language, and the window centred on the screen.
    void present();
    QString logText() const;

private:
    const Catalogue& catalogue_;
    QPlainTextEdit* log_;
};

}  // namespace lumtar
