#include "app/Tokno.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/AccessoryController.h"
#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/FileCommands.h"
#include "app/HelpController.h"
#include "app/InfoPage.h"
#include "app/LanguageMenu.h"
#include "app/LinkController.h"
#include "app/EditorPages.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/PortSelector.h"
#include "app/Prompter.h"
#include "app/StandardTexts.h"
#include "app/StatusPanels.h"
#include "app/TransferController.h"
#include "app/events/EventsController.h"
#include "app/modem/ModemController.h"
#include "app/firmware/FirmwareController.h"
#include "app/firmware/ProgramUpdateController.h"
#include "app/status/LiveStatusController.h"
#include "app/TranslationEngine.h"
#include "app/UiText.h"
#include "app/WindowPlacement.h"
#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "link/Komunikacja.h"

namespace lumtar {

namespace {

// While a data call stands the window stays: the call is ended with the modem button first.
bool in_data_call(const LinkController* link)
{
    return link && link->worker() && link->worker()->data_call_mode();
}

}  // namespace

Tokno::Tokno(Catalogue& catalogue, Prompter& prompter, const Options& options, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      catalogue_(catalogue),
      prompter_(prompter),
      startup_(StartupFiles::load(&catalogue, options.data_dir))
{
    setObjectName("Tokno");
    if (options.language)
        catalogue_.set_language(*options.language);

    buildFrame();
    document_ = new ConfigDocument(this);
    models_ = new ModelController(*this, *document_);
    setProgramVersion(QStringLiteral(LUMTAR_VERSION));
    connect(document_, &ConfigDocument::modifiedChanged, this, &QWidget::setWindowModified);
    translation_ = std::make_unique<TranslationEngine>(catalogue_, this);
    translation_->apply();
    standardTexts_ = std::make_unique<StandardTexts>();
    relabelShell();
    // Without smscenter.txt no language was read, so no item is marked; a language given on
    // the command line is a choice all the same.
    if (startup_.sms_centre_file() || options.language)
        languages_->check(catalogue_.language());
    bindShellCommands();
    link_ = new LinkController(*this);
    transfers_ = new TransferController(*this);
    files_ = new FileCommands(*this, transfers_->host());
    new EventsController(*this, *models_->editors().events());
    new AccessoryController(*this);
    new FirmwareController(*this, *pages_->firmware());
    new ProgramUpdateController(*this, *pages_->firmware());
    new HelpController(*this, options.manual_dirs);
    new LiveStatusController(*this);
    new ModemController(*this);
    // The controls the controllers add (the live-status sections, ...) take their captions too.
    translation_->apply();
    if (!options.port.isEmpty())
        ports_->preselect(options.port);
    fixClientArea();
    showStartupReports();
}

Tokno::~Tokno() = default;

void Tokno::buildFrame()
{
    commands_ = new CommandTable(this);
    languages_ = new LanguageMenu(commands_->menu("Jezyk1"));
    connect(languages_, &LanguageMenu::chosen, this, &Tokno::switchLanguage);

    ports_ = new PortSelector(this);
    commands_->toolBar()->insertWidget(commands_->action("open_comm"), ports_);

    pages_ = new PageArea(this);
    // On a screen smaller than the window the pages scroll.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pages_);
    setCentralWidget(scroll);
    connect(pages_->about()->okButton(), &QPushButton::clicked, pages_, &PageArea::hideAbout);

    status_ = std::make_unique<StatusPanels>(statusBar());
}

void Tokno::bindShellCommands()
{
    commands_->bind("Wyjcie1", [this] { close(); });
    commands_->bind("exit", [this] {
        if (!in_data_call(link_))
            close();
    });
    commands_->bind("Oprogramie1", [this] { showAbout(); });
}

void Tokno::showStartupReports()
{
    for (const auto& report : startup_.reports())
        prompter_.message(this, Prompter::Icon::Error, fromUtf8(report.title), fromUtf8(report.text));
}

void Tokno::fixClientArea()
{
    // The client area is what lies below the menu bar, as on the desktop this window was made for.
    const QSize wanted(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    const QScreen* screen = this->screen();
    if (!screen) {
        setFixedSize(wanted);
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    const QRect placed = placeWindow(screen->availableGeometry(), wanted + frame);
    const QSize client = placed.size() - frame;
    setFixedSize(client);
    move(placed.topLeft());
    if (client.height() < wanted.height() || client.width() < wanted.width()) {
        // The pages keep the room they have on a screen that holds the whole window, and scroll.
        const int chrome = menuBar()->sizeHint().height() + commands_->toolBar()->sizeHint().height() +
                           statusBar()->sizeHint().height();
        pages_->setMinimumSize(wanted.width(), wanted.height() - chrome);
    } else {
        pages_->setMinimumSize(0, 0);
    }
}

void Tokno::relabelShell()
{
    standardTexts_->setLanguage(catalogue_.language());
    status_->setGaugeName(uiText(catalogue_, ids::kProgress));
}

void Tokno::switchLanguage(int language)
{
    if (!translation_->setLanguage(language))
        return;
    languages_->check(language);
    relabelShell();
    models_->languageSwitched();
}

void Tokno::setProgramVersion(const QString& version)
{
    // "[*]" shows as "*" while the configuration has unsaved changes.
    setWindowTitle(QStringLiteral("Lumtar GSM v%1 KORVO elektronik[*]").arg(version));
    pages_->about()->setVersion(version);
}

void Tokno::setLinkShutdown(std::function<void()> shutdown)
{
    linkShutdown_ = std::move(shutdown);
}

void Tokno::showAbout()
{
    pages_->showAbout();
}

void Tokno::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    // The window may be shown on another screen than the one it was made on.
    fixClientArea();
    // A port adapter plugged in since the window was made is offered too; the device already
    // chosen (listed or typed) stays chosen.
    const QString chosen = ports_->ports()->currentText();
    link_->refreshPorts();
    if (!chosen.isEmpty())
        ports_->preselect(chosen);
    status_->setText(0, uiText(catalogue_, ids::kNoConnection));
}

bool Tokno::mayDiscardChanges()
{
    document_->gatherEditors();
    return !document_->modified() || prompter_.question(this, Prompter::Icon::Warning,
                                                        uiText(catalogue_, ids::kQuestionTitle),
                                                        uiText(catalogue_, ids::kDiscardChanges));
}

void Tokno::closeEvent(QCloseEvent* event)
{
    if (in_data_call(link_)) {
        event->ignore();
        return;
    }
    document_->gatherEditors();
    const int question = document_->modified() ? ids::kCloseUnsaved : ids::kAreYouSure;
    if (!prompter_.question(this, Prompter::Icon::Question, uiText(catalogue_, ids::kQuestionTitle),
                            uiText(catalogue_, question))) {
        event->ignore();
        return;
    }
    if (linkShutdown_)
        linkShutdown_();
    // The window closes all the same; the user learns that the language was not kept.
    if (const auto fault = startup_.store_language(catalogue_.language()))
        prompter_.message(this, Prompter::Icon::Error, uiText(catalogue_, ids::kErrorTitle),
                          uiText(catalogue_, fault->message) + QLatin1Char('\n') + fromUtf8(fault->detail));
    event->accept();
}

}  // namespace lumtar
