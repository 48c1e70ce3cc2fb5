/*
 * Links the data-call controls on the main window to the link worker. The constructor builds the
 * number and code fields, binds the air command, and registers a setup that installs the modem
 * operations into each new worker together with the WorkerSide sink and the shared ModemCall. The
 * worker calls WorkerSide from its own thread: the PIN and redial questions go through the
 * bridge's hand-over and wait for an answer, while notifications are queued to this object and
 * reach its private ModemSink overrides on the window's thread. Those overrides switch the air
 * icon, the open_comm action, the modem window and the online grid; airClick() decides between
 * cancelling, hanging up and dialling.
 */
#include "app/modem/ModemController.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

#include "app/CommandTable.h"
#include "app/GuiLinkObserver.h"
#include "app/LinkController.h"
#include "app/ModelController.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/editors/OnlinePage.h"
#include "app/modem/ModemWindow.h"
#include "base/MessageKeys.h"
#include "link/Komunikacja.h"

namespace lumtar {

namespace {

// How many rows at the top of the online grid are rewritten when a call is established.
constexpr int kOnlineRows = 9;
// Four letters or digits, the first in upper case.
constexpr const char* kAccessCodeMask = ">N!NNN";

}  // namespace

// The sink the worker calls: questions are handed over and wait for the answer, everything
// else is posted to the window's thread in the order it came.
class ModemController::WorkerSide final : public ModemSink {
public:
    explicit WorkerSide(ModemController& owner) : owner_(owner) {}

    // The PIN is held through a shared pointer that the hand-over captures by value, so the
    // storage stays valid as long as the hand-over still refers to it.
    std::optional<std::string> sim_pin() override
    {
        // Shared with the hand-over: a window closed under the input box leaves it behind.
        auto pin = std::make_shared<std::optional<std::string>>();
        ModemController& owner = owner_;
        owner.window_.link().bridge().handOver([&owner, pin] {
            const Catalogue& catalogue = owner.window_.catalogue();
            const std::optional<QString> typed = owner.window_.prompter().text(
                owner.modemWindow_, uiText(catalogue, ids::kRequestTitle), uiText(catalogue, ids::kEnterPin), {});
            // Empty text counts the same as a cancelled box: nullopt, so no PIN is given.
            if (typed && !typed->isEmpty())
                *pin = typed->toStdString();
            return true;
        });
        // Only the input box sets the value; if it never ran, the initial nullopt is returned.
        return *pin;
    }
    // When the hand-over yields no answer, value_or(false) means no redial.
    bool dial_again() override
    {
        ModemController& owner = owner_;
        return owner.window_.link()
            .bridge()
            .handOver([&owner] {
                const Catalogue& catalogue = owner.window_.catalogue();
                return owner.window_.prompter().retry(owner.modemWindow_, uiText(catalogue, ids::kConnectionError),
                                                      uiText(catalogue, ids::kDialAgain));
            })
            .value_or(false);
    }
    // Every notification copies its arguments into the queued call, since it runs later on the
    // other thread.
    void link_timer(bool running) override { post([=](ModemSink& s) { s.link_timer(running); }); }
    void dialling(bool on) override { post([=](ModemSink& s) { s.dialling(on); }); }
    void clear_log() override { post([](ModemSink& s) { s.clear_log(); }); }
    void remote_module(const SessionInfo& info) override { post([info](ModemSink& s) { s.remote_module(info); }); }
    void call_established() override { post([](ModemSink& s) { s.call_established(); }); }
    void call_ended() override { post([](ModemSink& s) { s.call_ended(); }); }

private:
    // The controller is the context object with a queued connection, so each call runs on the
    // controller's thread in posting order; the target is its ModemSink side, reaching the private
    // overrides.
    void post(std::function<void(ModemSink&)> call)
    {
        ModemSink& target = owner_;
        QMetaObject::invokeMethod(&owner_, [&target, call = std::move(call)] { call(target); }, Qt::QueuedConnection);
    }

    ModemController& owner_;
};

ModemController::ModemController(Tokno& window)
    : QObject(&window), window_(window), modemWindow_(new ModemWindow(window.catalogue(), &window)),
      workerSide_(std::make_unique<WorkerSide>(*this))
{
    buildControls();
    window_.commands().bind("air", [this] { airClick(); });
    LinkController& link = window_.link();
    // The setup runs for every new worker, and each gets the same ModemCall that airClick() reads.
    link.addWorkerSetup([this](Komunikacja& worker) { install_modem_operations(worker, *workerSide_, call_); });
    connect(&link, &LinkController::connectionLogged, modemWindow_, &ModemWindow::append);
    // The air button is enabled once a session has been opened.
    connect(&link, &LinkController::sessionOpened, this, [this] { window_.commands().action("air")->setEnabled(true); });
}

ModemController::~ModemController() = default;

void ModemController::buildControls()
{
    QToolBar* bar = window_.commands().toolBar();
    QAction* after = window_.commands().action("Pomoc");
    // Each field is preceded by a label named "l" plus the field's name, and both are inserted
    // before the help action. The width is length + 2 zero widths: a four-character code gets room
    // for six.
    const auto edit = [&](const char* name, int length) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1("l") + QLatin1String(name));
        bar->insertWidget(after, label);
        auto* line = new QLineEdit(bar);
        line->setObjectName(name);
        line->setMaxLength(length);
        line->setFixedWidth(line->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (length + 2));
        bar->insertWidget(after, line);
        return line;
    };
    number_ = edit("nrmodemu", static_cast<int>(DialRequest::kMostDigits));
    code_ = edit("hasloedit", static_cast<int>(DialRequest::kCodeLength));
    code_->setInputMask(QString::fromLatin1(kAccessCodeMask));
}

int ModemController::signalLevel() const
{
    const auto* online = window_.findChild<OnlinePage*>();
    // Without an online page the level is 0, so airClick() reports the signal as too low.
    return online ? online->signal()->value() : 0;
}

bool ModemController::ask(int text) const
{
    const Catalogue& catalogue = window_.catalogue();
    return window_.prompter().question(&window_, Prompter::Icon::Question, uiText(catalogue, ids::kQuestionTitle),
                                       uiText(catalogue, text));
}

void ModemController::tell(int text) const
{
    const Catalogue& catalogue = window_.catalogue();
    window_.prompter().message(&window_, Prompter::Icon::Error, uiText(catalogue, ids::kErrorTitle),
                               uiText(catalogue, text));
}

void ModemController::airClick()
{
    modemWindow_->present();
    Komunikacja* worker = window_.link().worker();
    // A click while a connection is being made offers only to cancel it: the call is marked
    // cancelled and a remote disconnect is queued.
    if (call_->connecting()) {
        if (ask(ids::kCancelConnection)) {
            call_->request_cancel();
            window_.link().enqueue(op::kRemoteDisconnect);
        }
        return;
    }
    // The hang-up comes first: during a call the signal bar shows nothing of a module, and the
    // call must always be able to end.
    if (worker && worker->data_call_mode()) {
        window_.link().enqueue(op::kRemoteDisconnect);
        return;
    }
    // With kLeastSignal at 2, a level of 0 or 1 stops the call here.
    if (signalLevel() < kLeastSignal)
        return tell(ids::kSignalTooLow);
    const std::string code = code_->text().trimmed().toStdString();
    if (number_->text().trimmed().isEmpty())
        return tell(ids::kNoTargetPhone);
    // The length is counted in bytes of the trimmed text and must equal DialRequest::kCodeLength
    // exactly.
    if (code.size() != DialRequest::kCodeLength)
        return tell(ids::kAccessCodeMissing);
    // Without a worker, the click ends here with no message after all the checks have passed.
    if (!worker || !ask(ids::kMakeConnection))
        return;
    modemWindow_->show();
    // The log is cleared before the connect is queued, so the new attempt's lines start on an
    // empty log.
    modemWindow_->clearLog();
    worker->enqueue(op::kRemoteConnect, dial_argument({number_->text().trimmed().toStdString(), code}));
}

void ModemController::setAirImage(bool connected)
{
    // The reload image stands for an active or dialling call, the network drive image for an idle
    // one.
    const QStyle::StandardPixmap image = connected ? QStyle::SP_BrowserReload : QStyle::SP_DriveNetIcon;
    window_.commands().action("air")->setIcon(window_.style()->standardIcon(image));
}

void ModemController::showModemRows()
{
    auto* online = window_.findChild<OnlinePage*>();
    if (!online)
        return;
    QTableWidget* grid = online->grid();
    // Row 0 gets the modem connection text and rows 1 to 8 "---", stopping at the grid's last row;
    // cells without an item are skipped.
    for (int row = 0; row < kOnlineRows && row < grid->rowCount(); ++row)
        if (QTableWidgetItem* item = grid->item(row, 0))
            item->setText(row == 0 ? uiText(window_.catalogue(), ids::kModemConnectionRow) : QStringLiteral("---"));
    online->signal()->setValue(0);
}

void ModemController::link_timer(bool running)
{
    window_.link().setLinkTimerRunning(running);
}

void ModemController::dialling(bool on)
{
    setAirImage(on);
}

void ModemController::clear_log()
{
    modemWindow_->clearLog();
}

void ModemController::remote_module(const SessionInfo& info)
{
    window_.models().moduleDetected(info);
}

void ModemController::call_established()
{
    setAirImage(true);
    // The serial port cannot be opened while a data call is up; call_ended() enables it again.
    window_.commands().action("open_comm")->setEnabled(false);
    showModemRows();
}

void ModemController::call_ended()
{
    setAirImage(false);
    window_.commands().action("open_comm")->setEnabled(true);
    modemWindow_->hide();
}

}  // namespace lumtar
