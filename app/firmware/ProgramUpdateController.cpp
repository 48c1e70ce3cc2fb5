/*
 * Checks for a newer program. A click disables the button and asks the update server named in the
 * page's server field. The answer is posted back from the client's thread, judged against
 * LUMTAR_VERSION, shown in a box and summarized in the status bar.
 */
#include "app/firmware/ProgramUpdateController.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include "app/FirmwarePage.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "base/MessageKeys.h"
#include "firmware/ProgramUpdateInfo.h"

namespace lumtar {

namespace {

Prompter::Icon iconOf(ProgramUpdateCheck::Verdict verdict)
{
    // Only a failed check gets a warning icon; any other verdict is shown as information.
    return verdict == ProgramUpdateCheck::Verdict::Failed ? Prompter::Icon::Warning : Prompter::Icon::Information;
}

}  // namespace

ProgramUpdateController::ProgramUpdateController(Tokno& window, FirmwarePage& page)
    : QObject(&window), window_(window), page_(page)
{
    page_.programUpdate()->setEnabled(true);
    connect(page_.programUpdate(), &QPushButton::clicked, this, &ProgramUpdateController::check);
}

void ProgramUpdateController::check()
{
    // One question at a time: the button comes back with the answer.
    page_.programUpdate()->setEnabled(false);
    window_.status().setText(0, uiText(window_.catalogue(), ids::kReadingFromServer));
    QPointer<ProgramUpdateController> self(this);
    // The server is chosen the same way as for the firmware list, from the same address field.
    const std::string server = chosen_update_server(page_.serverAddress()->text().trimmed().toStdString());
    server_.fetch_program_info(server, [self](const HttpResult& answer) {
        // The answer is dropped if the controller is destroyed before it arrives.
        QMetaObject::invokeMethod(self, [self, answer] { if (self) self->answered(answer); }, Qt::QueuedConnection);
    });
}

void ProgramUpdateController::answered(const HttpResult& answer)
{
    const Catalogue& catalogue = window_.catalogue();
    const ProgramUpdateCheck check = judge_program_update(answer, LUMTAR_VERSION);
    const QString text = uiText(catalogue, check.text);
    // The status bar keeps the first line of the answer after the box is gone.
    window_.status().setText(0, text.section(QLatin1Char('\n'), 0, 0));
    // The button is re-enabled before the box is shown, whatever the verdict.
    page_.programUpdate()->setEnabled(true);
    window_.prompter().message(&window_, iconOf(check.verdict), uiText(catalogue, ids::kProgramUpdateTitle), text);
}

}  // namespace lumtar
