#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <thread>

namespace lumtar {

class Clock;
class Komunikacja;
class TCommPort;

// Ends a link away from the window's thread: the worker's stop (after the operation it is
// running, a transfer included), the goodbye bytes with their pauses, a pause, then the port's
// purge and close. Stopping the worker can take as long as its current transfer, and the
// pauses are whole seconds: the window keeps running meanwhile and hears finished() when
// everything has ended.
class LinkCloser : public QObject {
    Q_OBJECT
public:
    struct Plan {
        bool goodbye = false;             // "e", 500 ms, "e", 500 ms once the worker has stopped
        std::uint32_t after_stop_ms = 0;  // between the worker's end and the purge
    };

    // Either may be null. The clock outlives this object.
    LinkCloser(std::unique_ptr<Komunikacja> worker, std::shared_ptr<TCommPort> port, Plan plan, Clock& clock,
               QObject* parent = nullptr);
    // Waits for the sequence to end (without the window's events).
    ~LinkCloser() override;

    void start();

signals:
    void finished();

private:
    void run();

    std::unique_ptr<Komunikacja> worker_;
    std::shared_ptr<TCommPort> port_;
    Plan plan_;
    Clock& clock_;
    std::jthread thread_;
};

}  // namespace lumtar
