/*
 * Creates one shared set of configuration operations per worker: read, write and keypad display
 * transfers, all bound to one TransferState. Each worker entry captures the same shared pointer,
 * so the operations live as long as any entry does. The caller gets the state through an aliasing
 * pointer that keeps the whole set alive.
 */
#include "transfer/ConfigOperations.h"

#include "transfer/ConfigRead.h"
#include "transfer/ConfigWrite.h"
#include "transfer/KeypadTransfer.h"
#include "link/Komunikacja.h"

namespace lumtar {

namespace {

// The operations of one worker and the state they share.
struct ConfigOperations {
    ConfigOperations(ConfigurationHost& host, const CodePage& page)
        : write(host, state), read(host, page, state), keypad(host, state)
    {
    }

    // state is declared before write, read and keypad, so it is constructed first. Each of the
    // three is given a reference to it in the initialiser list; reordering these members would
    // hand them a reference to an unconstructed object.
    TransferState state;
    ConfigWrite write;
    ConfigRead read;
    KeypadTransfer keypad;
};

}  // namespace

std::shared_ptr<TransferState> install_configuration_operations(Komunikacja& worker, ConfigurationHost& host,
                                                                const CodePage& page)
{
    // Each lambda copies this pointer, so the worker's entries jointly own the operations.
    auto operations = std::make_shared<ConfigOperations>(host, page);
    worker.set_operation(op::kReadConfig, [operations](OperationContext& c) { return operations->read(c); });
    worker.set_operation(op::kWriteConfig, [operations](OperationContext& c) { return operations->write(c); });
    worker.set_operation(op::kKeypadWrite1, [operations](OperationContext& c) { return operations->keypad.write(c, 1); });
    worker.set_operation(op::kKeypadWrite2, [operations](OperationContext& c) { return operations->keypad.write(c, 2); });
    worker.set_operation(op::kKeypadRead1, [operations](OperationContext& c) { return operations->keypad.read(c, 1); });
    worker.set_operation(op::kKeypadRead2, [operations](OperationContext& c) { return operations->keypad.read(c, 2); });
    // Shares ownership with the worker's entries.
    return std::shared_ptr<TransferState>(operations, &operations->state);
}

}  // namespace lumtar
