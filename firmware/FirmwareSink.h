#pragma once

namespace lumtar {

class Message;

// How an update operation ended.
enum class UpdateOutcome {
    Updated,
    NoFirmware,        // nothing loaded to write
    NoPageLayout,      // a page-dialect type byte without page geometry: nothing sent
    PortNotOpened,     // the bootloader's port could not be opened
    BootloaderSilent,  // no 'B' before the boot deadline
    WrongHardware,     // the type byte was not accepted
    TransferFailed,    // a packet or a page failed
    PortError,         // the module port failed to close or reopen
};

// Where the firmware update reports besides the gauge, status texts and boxes of the
// LinkObserver. Every call comes from the worker's thread; a window posts them to its own.
class FirmwareSink {
public:
    virtual ~FirmwareSink() = default;

    // A line of the firmware log.
    virtual void firmware_log(const Message& line) = 0;
    // The update holds the port: the port command and the firmware page wait until it ends,
    // and the link watchdog must not take the quiet port for a lost module.
    virtual void update_running(bool running) { (void)running; }
    virtual void update_ended(UpdateOutcome outcome) { (void)outcome; }
};

}  // namespace lumtar
