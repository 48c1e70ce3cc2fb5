#include "app/TransferController.h"

#include <QAction>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/LinkController.h"
#include "app/Tokno.h"
#include "app/WindowConfigurationHost.h"
#include "config/CodePage.h"
#include "config/ConfigOperations.h"
#include "link/Operations.h"

namespace lumtar {

TransferController::TransferController(Tokno& window)
    : QObject(&window),
      window_(window),
      host_(std::make_unique<WindowConfigurationHost>(window.document(), window.link().bridge(),
                                                      CodePage::standard()))
{
    window_.link().setWorkerSetup([this](Komunikacja& worker) { installOperations(worker); });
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
    const ConfigImage& image = window_.document().image();
    const bool first = image.keypad_present(1);
    const bool second = image.keypad_present(2);
    if (!first && !second)
        return;
    host_->GridToLCD();
    if (first)
        window_.link().enqueue(op::kKeypadWrite1);
    if (second)
        window_.link().enqueue(op::kKeypadWrite2);
}

}  // namespace lumtar
