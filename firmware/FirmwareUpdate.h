#pragma once

#include "firmware/BootChannel.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareSink.h"
#include "link/Operations.h"

namespace lumtar {

class FirmwareStore;
class Komunikacja;

// Operation 5: writes the store's firmware into the module, in the packet dialect on a
// channel of its own for type bytes from 110 up, else in the page dialect on the module port.
// The store is locked meanwhile. Follows up with the idle poll, queued.
class FirmwareUpdate {
public:
    static constexpr std::uint32_t kBootDeadlineMs = 20000;
    static constexpr std::uint32_t kStartAddress = 0x800;
    static constexpr std::uint32_t kInstructionPauseMs = 5000;
    // From this type byte up the module is put into its bootloader from its own menu.
    static constexpr std::uint8_t kMenuStartedType = 100;

    FirmwareUpdate(FirmwareStore& store, FirmwareSink& sink, BootDeviceFactory make_device = system_boot_device())
        : store_(store), sink_(sink), make_device_(std::move(make_device))
    {
    }

    FollowUp operator()(OperationContext& context) const;

private:
    UpdateOutcome run(OperationContext& context, const FirmwareFile& file) const;
    UpdateOutcome packet_procedure(OperationContext& context, const FirmwareFile& file) const;
    UpdateOutcome packet_exchange(OperationContext& context, BootChannel& channel, const FirmwareFile& file) const;
    UpdateOutcome page_procedure(OperationContext& context, const FirmwareFile& file) const;
    void show_instructions(OperationContext& context, const FirmwareFile& file) const;

    FirmwareStore& store_;
    FirmwareSink& sink_;
    BootDeviceFactory make_device_;
};

// Plugs the update into a worker. The store and the sink must outlive the worker.
void install_firmware_operations(Komunikacja& worker, FirmwareStore& store, FirmwareSink& sink,
                                 BootDeviceFactory make_device = system_boot_device());

// The confirmed update command: the queue is emptied and operation 5 queued, so that a running
// session ends and the update runs next.
bool queue_firmware_update(WorkerView& worker);

}  // namespace lumtar
