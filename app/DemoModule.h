#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

namespace lumtar {

class Tokno;

// A simulated module for trying the program without hardware: runs lumtar-sim on a
// pseudo-terminal, puts the device it names into the port box and opens the port. The
// simulator ends with this object.
class DemoModule : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartTimeoutMs = 10000;

    explicit DemoModule(Tokno& window, QObject* parent = nullptr);
    ~DemoModule() override;

    // lumtar-sim beside this program, else on the PATH; empty when there is none.
    static QString findSimulator();

    // Starts the simulator; a failure is told in a message box and the window goes on.
    void start(const QString& program);
    // The simulator's device once it has told it.
    const QString& device() const { return device_; }

private:
    void readOutput();
    void fail(const QString& reason);
    void stop();

    Tokno& window_;
    QProcess process_;
    QTimer startTimeout_;
    QByteArray output_;
    QString device_;
    bool failed_ = false;
};

}  // namespace lumtar
