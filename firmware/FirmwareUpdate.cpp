/*
 * Runs a firmware update as a worker operation. The functor takes the file from the store, marks
 * the update as running for the whole run, and picks the packet or the page procedure by the
 * file's dialect. The packet procedure closes the module port and talks to the bootloader over a
 * separate BootChannel opened under the same port name, then reopens the port. The page procedure
 * stays on the module port through PageDialect, after telling the user how to start the
 * bootloader. Each path ends in an UpdateOutcome given to the sink, and the operation then returns
 * to the idle poll.
 */
#include "firmware/FirmwareUpdate.h"

#include <string>

#include "base/MessageKeys.h"
#include "firmware/FirmwareStore.h"
#include "firmware/PacketLink.h"
#include "firmware/PageDialect.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "link/PortDoctor.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

// Handshake bytes of the packet bootloader. It sends 'E' while waiting, which is answered 'e', and
// 'B' when ready, which is answered 'b' before the type byte; 'O' means it accepted the type byte.
constexpr std::uint8_t kWaiting = 'E';
constexpr std::uint8_t kWaitingAnswer = 'e';
constexpr std::uint8_t kReady = 'B';
constexpr std::uint8_t kStart = 'b';
constexpr std::uint8_t kAccepted = 'O';
// The pause after a read that found no byte, so the wait loop does not spin.
constexpr std::uint32_t kRetryPauseMs = 2;

// Marks the update as running for as long as it runs, whichever way it ends.
class Running {
public:
    // Setting the flag here and clearing it in the destructor means that an early return or an
    // exception inside run() still calls finish_update and clears the flag.
    Running(FirmwareStore& store, FirmwareSink& sink) : store_(store), sink_(sink) { sink_.update_running(true); }
    ~Running()
    {
        store_.finish_update();
        sink_.update_running(false);
    }
    // Not copyable: a copy would call finish_update and update_running(false) a second time.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    FirmwareStore& store_;
    FirmwareSink& sink_;
};

// Used by both procedures when the bootloader refuses the type byte.
void log_wrong_hardware(const BootReport& report)
{
    report.log(Message::key(ids::kWrongHardware));
    report.log(Message::key(ids::kUpdateImpossible));
}

// Until 'B' came (true) or the deadline passed; every 'E' is answered with one 'e'.
bool wait_for_packet_bootloader(BootChannel& channel)
{
    // The deadline is absolute, so time spent answering 'E' bytes counts against kBootDeadlineMs.
    // Bytes other than 'E' and 'B' are ignored with no pause.
    Clock& clock = channel.clock();
    const std::uint64_t deadline = clock.now_ms() + FirmwareUpdate::kBootDeadlineMs;
    while (clock.now_ms() < deadline) {
        const std::optional<std::uint8_t> byte = channel.read_byte();
        if (!byte)
            clock.sleep_ms(kRetryPauseMs);
        else if (*byte == kReady)
            return true;
        else if (*byte == kWaiting)
            channel.write_byte(kWaitingAnswer);
    }
    return false;
}

// Port failures go to an error box, not to the firmware log.
void report_port_error(OperationContext& context, const ECommError& error)
{
    context.observer.message_box(BoxKind::Error, Message::key(ids::kErrorTitle), serial_error_report(error));
}

}  // namespace

FollowUp FirmwareUpdate::operator()(OperationContext& context) const
{
    // begin_update gives nothing when there is no firmware. The outcome then stays NoFirmware and
    // Running is never built, so finish_update runs only after a begin_update that gave a file.
    const std::optional<FirmwareFile> file = store_.begin_update();
    UpdateOutcome outcome = UpdateOutcome::NoFirmware;
    if (file) {
        // Scoped inside the if, so its destructor clears the running flag before update_ended
        // reports the outcome.
        Running running(store_, sink_);
        outcome = run(context, *file);
    }
    sink_.update_ended(outcome);
    // Every outcome, failures included, returns to the idle poll.
    return {op::kIdle, true};
}

UpdateOutcome FirmwareUpdate::run(OperationContext& context, const FirmwareFile& file) const
{
    return file.packet_dialect() ? packet_procedure(context, file) : page_procedure(context, file);
}

UpdateOutcome FirmwareUpdate::packet_procedure(OperationContext& context, const FirmwareFile& file) const
{
    TCommPort& port = context.io.port();
    // The name is saved before closing, because the boot channel opens the same device name and
    // the port is reopened under it afterwards.
    const std::string name = port.port_name();
    try {
        // The module port is closed first so that the boot channel can open the same device.
        port.close();
    } catch (const ECommError& error) {
        report_port_error(context, error);
        return UpdateOutcome::PortError;
    }
    // Stays PortNotOpened when the channel fails to open.
    UpdateOutcome outcome = UpdateOutcome::PortNotOpened;
    {
        // The enclosing block ends the channel's life before the module port is reopened.
        BootChannel channel(make_device_(), context.io.clock());
        // A result of 0 means the channel opened.
        if (channel.open(name, BootChannel::kBaud) == 0)
            outcome = packet_exchange(context, channel, file);
        else
            sink_.firmware_log(Message::key(ids::kBootPortNotOpened).then_text(name));
    }
    // Reached after a successful close whatever the exchange gave. A failure here returns
    // PortError even when the firmware was written.
    try {
        port.set_port_name(name);
        port.open();
    } catch (const ECommError& error) {
        report_port_error(context, error);
        return UpdateOutcome::PortError;
    }
    return outcome;
}

UpdateOutcome FirmwareUpdate::packet_exchange(OperationContext& context, BootChannel& channel,
                                              const FirmwareFile& file) const
{
    const BootReport report{sink_, context.observer};
    report.log(Message::key(ids::kStartBootloader));
    if (!wait_for_packet_bootloader(channel)) {
        report.log(Message::key(ids::kBootloaderSilent));
        return UpdateOutcome::BootloaderSilent;
    }
    report.log(Message::key(ids::kUpdatingStarted));
    // Short-circuit order: 'b', then the type byte, then one read that must be 'O'. A failed
    // write, any other reply or no byte at all counts as wrong hardware.
    if (channel.write_byte(kStart) != 0 || channel.write_byte(file.type) != 0 || channel.read_byte() != kAccepted) {
        log_wrong_hardware(report);
        return UpdateOutcome::WrongHardware;
    }
    context.observer.gauge_visible(true);
    context.observer.gauge(0);
    PacketLink link(channel, report);
    // The image goes to kStartAddress (0x800). PacketLink logs its own step that failed before
    // this line is logged.
    if (link.download(file.image, kStartAddress) != 0) {
        report.log_fixed("Błąd uaktualnienienia oprogramowania");
        return UpdateOutcome::TransferFailed;
    }
    // The end packet is sent without waiting for an acknowledgement, and the outcome is Updated
    // regardless of that send.
    const std::uint8_t end = PacketLink::kEnd;
    link.send_packet(std::span<const std::uint8_t>(&end, 1), false);
    report.log(Message::key(ids::kUpdateCompleted));
    context.observer.gauge_visible(false);
    return UpdateOutcome::Updated;
}

void FirmwareUpdate::show_instructions(OperationContext& context, const FirmwareFile& file) const
{
    // Types from kMenuStartedType (100) up start their bootloader from the module's own menu, so
    // only that one instruction is shown.
    if (file.type >= kMenuStartedType) {
        sink_.firmware_log(Message::key(ids::kRunQuiloUpdate));
        return;
    }
    // Otherwise the user is walked through power off, holding PR and power on, with a 5 s pumped
    // wait after each step.
    sink_.firmware_log(Message::key(ids::kTurnOffSupply));
    context.io.pumped_wait(kInstructionPauseMs);
    sink_.firmware_log(Message::key(ids::kHoldPrButton));
    context.io.pumped_wait(kInstructionPauseMs);
    sink_.firmware_log(Message::key(ids::kTurnOnSupply));
    context.io.pumped_wait(kInstructionPauseMs);
    // Drops what is buffered on the port, so the wait for 'B' starts on bytes sent after power-up.
    context.io.port().flush();
    context.io.port().purge();
    sink_.firmware_log(Message::key(ids::kKeepButtonPressed));
}

UpdateOutcome FirmwareUpdate::page_procedure(OperationContext& context, const FirmwareFile& file) const
{
    const std::optional<PageGeometry> geometry = page_geometry(file.type);
    // A type with no row in the geometry table is refused before any instruction is shown.
    if (!geometry) {
        sink_.firmware_log(Message::key(ids::kNoPageLayout).then_text(std::to_string(file.type)));
        return UpdateOutcome::NoPageLayout;
    }
    show_instructions(context, file);
    const BootReport report{sink_, context.observer};
    PageDialect dialect(context.io, report);
    // Waits up to kBootDeadlineMs (20 s) for 'B'; any other byte is skipped.
    if (!dialect.wait_for_byte(PageDialect::kReady, kBootDeadlineMs)) {
        report.log(Message::key(ids::kBootloaderSilent));
        return UpdateOutcome::BootloaderSilent;
    }
    report.log(Message::key(ids::kUpdatingStarted));
    context.observer.status(0, Message::key(ids::kUpdateInProgress));
    if (!dialect.announce_type(file.type)) {
        log_wrong_hardware(report);
        return UpdateOutcome::WrongHardware;
    }
    context.observer.gauge_visible(true);
    context.observer.gauge(0);
    // transfer logs its own failure lines, so nothing more is logged here.
    if (!dialect.transfer(file.image, *geometry))
        return UpdateOutcome::TransferFailed;
    report.log(Message::key(ids::kUpdateSuccessful));
    report.log(Message::key(ids::kFlashingCompleted));
    // Among the types that have a geometry, only 100 is started from the menu; every other type
    // gets the prompt to press PR.
    if (file.type != kMenuStartedType)
        report.log(Message::key(ids::kPushPrToResume));
    return UpdateOutcome::Updated;
}

void install_firmware_operations(Komunikacja& worker, FirmwareStore& store, FirmwareSink& sink,
                                 BootDeviceFactory make_device)
{
    worker.set_operation(op::kFirmwareUpdate, FirmwareUpdate(store, sink, std::move(make_device)));
}

bool queue_firmware_update(WorkerView& worker)
{
    worker.clear_queue();
    return worker.enqueue(op::kFirmwareUpdate);
}

}  // namespace lumtar
