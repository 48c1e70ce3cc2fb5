/*
 * Links configuration transfer to the main window. It owns a WindowConfigurationHost over the
 * document and the link bridge. It registers a setup that installs the configuration operations on
 * link workers, and after each write command it queues the keypad display writes the image needs.
 */
#include "app/TransferController.h"

#include <QAction>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/LinkController.h"
#include "app/Tokno.h"
#include "app/WindowConfigurationHost.h"
#include "config/CodePage.h"
#include "transfer/ConfigOperations.h"
#include "transfer/KeypadTransfer.h"
#include "link/Operations.h"

namespace lumtar {

TransferController::TransferController(Tokno& window)
    : QObject(&window),
      window_(window),
      host_(std::make_unique<WindowConfigurationHost>(window.document(), window.link().bridge(),
                                                      CodePage::standard()))
{
    // The setup lambda captures this, and the controller is a child of the window.
    window_.link().addWorkerSetup([this](Komunikacja& worker) { installOperations(worker); });
    // The link's own handler of these commands queues the write; connected after it, this one
    // queues the keypad display writes behind it.
    for (const char* name : {"module_write", "Zapismenu"})
        connect(window_.commands().action(name), &QAction::triggered, this, &TransferController::queueKeypadWrites);
}

TransferController::~TransferController() = default;

void TransferController::installOperations(Komunikacja& worker)
{
    install_configuration_operations(worker, *host_, CodePage::standard());
}

void TransferController::queueKeypadWrites()
{
    const std::vector<int> codes = keypad_write_codes(window_.document().image());
    // An image that needs no keypad writes queues nothing and skips GridToLCD.
    if (codes.empty())
        return;
    // The host's GridToLCD runs before any code is queued, and the codes follow in the order
    // keypad_write_codes returned them.
    host_->GridToLCD();
    for (const int code : codes)
        window_.link().enqueue(code);
}

void TransferController::queueKeypadReads()
{
    // Reads queue their codes in order, without the GridToLCD step that writes take.
    for (const int code : keypad_read_codes(window_.document().image()))
        window_.link().enqueue(code);
}

}  // namespace lumtar
