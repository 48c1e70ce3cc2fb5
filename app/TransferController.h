#pragma once

#include <QObject>

#include <memory>

namespace lumtar {

class Komunikacja;
class Tokno;
class WindowConfigurationHost;

// The configuration transfers with the module on the window: every new worker gets the read,
// write and keypad display operations, working on the window's document through the window's
// host; the write command also sends the keypad displays' settings when displays are fitted.
class TransferController : public QObject {
    Q_OBJECT
public:
    explicit TransferController(Tokno& window);
    ~TransferController() override;

    WindowConfigurationHost& host() const { return *host_; }

    // The keypad display page's "Save settings" and "Read settings": a transfer for each
    // display present (the write command queues the writes itself).
    void queueKeypadWrites();
    void queueKeypadReads();

private:
    void installOperations(Komunikacja& worker);

    Tokno& window_;
    std::unique_ptr<WindowConfigurationHost> host_;
};

}  // namespace lumtar
