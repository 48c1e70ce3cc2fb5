#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "transfer/ConfigurationHost.h"

namespace lumtar {

class CodePage;
class ConfigDocument;
class GuiLinkObserver;

// The window's side of the configuration transfers. The worker's steps that touch the editors
// (gather, spread, the keypad display grid) are handed over to the window's thread through the
// link's bridge and block the worker until they are done; once the link is closing the bridge
// refuses them and releases a worker that waits, so stopping the worker never deadlocks. The
// plain reads (the image, the password, the keypad flags and buffers) come from a copy of the
// document kept under a lock and renewed whenever the document announces a change.
class WindowConfigurationHost : public QObject, public ConfigurationHost {
    Q_OBJECT
public:
    WindowConfigurationHost(ConfigDocument& document, GuiLinkObserver& bridge, const CodePage& page,
                            QObject* parent = nullptr);

    // On the window's thread. The gather step: the editors into the document's image, the SMS
    // centre and the packed messages rebuilt from their texts. Returns the gathered image.
    ConfigImage buttons_torecord();
    // The keypad display grids into the two display buffers, before their writes are queued.
    void GridToLCD();

    // ConfigurationHost, on the worker.
    ConfigImage gather() override;
    ConfigImage current_image() override;
    void spread(const ConfigImage& image) override;
    void write_confirmed() override;
    std::string communication_password() override;
    bool keypad_present(int display) override;
    KeypadBuffer keypad_buffer(int display) override;
    void set_keypad_buffer(int display, const KeypadBuffer& buffer) override;
    void refresh_keypad_grid() override;

private:
    // On the window's thread.
    void copyDocument();
    void record_tobuttons(const ConfigImage& image);
    void LCDToGrid();

    ConfigDocument& document_;
    GuiLinkObserver& bridge_;
    const CodePage& page_;
    mutable std::mutex mutex_;
    ConfigImage copy_;
    std::array<KeypadBuffer, 2> buffers_{};
    std::atomic<std::uint64_t> gatheredRevision_{0};  // the document's revision at the last gather
};

}  // namespace lumtar
