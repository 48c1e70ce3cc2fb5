/*
 * Links the worker's status reports to the window's live views, and the pages' controls back to
 * worker requests. The constructor places the status groups on three accessory pages and wires the
 * Online page and camera signals. It also registers a setup that gives each new worker the status
 * readers and direct commands, with the bridge as their sink. Reports then arrive through the
 * bridge on this object's thread. sessionOpened stores the session so later reports know which
 * accessories exist, and every request is dropped while no worker exists.
 */
#include "app/status/LiveStatusController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <set>
#include <string>

#include "app/EditorPages.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/LinkController.h"
#include "app/ModelController.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/KeypadPage.h"
#include "app/editors/MmsPage.h"
#include "app/editors/OnlinePage.h"
#include "app/editors/PowerSupplyPage.h"
#include "app/status/GuiStatusSink.h"
#include "app/status/StatusSections.h"
#include "base/MessageKeys.h"
#include "config/AtomicFile.h"
#include "config/CodePage.h"
#include "link/Komunikacja.h"
#include "status/CameraStatus.h"
#include "status/DirectCommands.h"
#include "status/GsmStatus.h"
#include "status/KeypadStatus.h"
#include "status/OnlineView.h"
#include "status/StatusReaders.h"

namespace lumtar {

namespace {

// Below the editors of each accessory page.
constexpr int kSectionRow = 5;
constexpr int kSectionSpan = 2;
constexpr int kExpanderLampFirst = 4;  // lamp index of input 5

// Two bytes are shown as characters around a dot: bytes '1' and '4' give "1.4".
QString versionText(const std::uint8_t* bytes)
{
    return QStringLiteral("%1.%2").arg(QChar(bytes[0])).arg(QChar(bytes[1]));
}

}  // namespace

LiveStatusController::LiveStatusController(Tokno& window)
    : QObject(&window),
      window_(window),
      online_(*window.models().editors().onlinePage()),
      powerSupply_(new PowerSupplyStatusGroup),
      camera_(new CameraStatusGroup),
      keypads_(new KeypadStatusGroup),
      bridge_(std::make_unique<GuiStatusSink>(static_cast<StatusSink&>(*this), kPictureFile))
{
    EditorPages& editors = window.models().editors();
    // Each group goes at row 5, column 0 of its page, spanning two columns.
    editors.powerSupply()->addSection(powerSupply_, kSectionRow, 0, kSectionSpan);
    editors.mms()->addSection(camera_, kSectionRow, 0, kSectionSpan);
    editors.keypad()->addSection(keypads_, kSectionRow, 0, kSectionSpan);

    LinkController& link = window.link();
    connect(&link, &LinkController::sessionOpened, this, &LiveStatusController::sessionOpened);
    connect(&online_, &OnlinePage::setTimeRequested, this,
            [this] { useWorker([this](Komunikacja& w) { return queue_set_time(w, window_.link()); }); });
    connect(&online_, &OnlinePage::setPinRequested, this,
            [this] { useWorker([this](Komunikacja& w) { return queue_set_pin(w, window_.link()); }); });
    connect(&online_, &OnlinePage::sendSmsRequested, this, &LiveStatusController::sendSms);
    connect(&online_, &OnlinePage::restartCodesRequested, this, &LiveStatusController::restartCodes);
    connect(&online_, &OnlinePage::outputsClicked, this, &LiveStatusController::switchOutputs);
    connect(camera_, &CameraStatusGroup::pictureRequested, this,
            [this](int picture) { useWorker([picture](Komunikacja& w) { return queue_picture(w, picture); }); });
    connect(camera_, &CameraStatusGroup::saveRequested, this, &LiveStatusController::savePicture);
    // The bridge outlives every worker: the link controller, made before this object, ends
    // its worker first.
    link.addWorkerSetup([this](Komunikacja& worker) {
        // The aliasing constructor with an empty owner points at the bridge without owning it, so
        // no reader or command deletes the bridge when its copy is dropped.
        std::shared_ptr<StatusSink> sink(std::shared_ptr<StatusSink>(), bridge_.get());
        install_status_readers(worker, sink);
        install_direct_commands(worker, sink);
    });
}

LiveStatusController::~LiveStatusController() = default;

bool LiveStatusController::useWorker(const std::function<bool(Komunikacja&)>& request)
{
    Komunikacja* worker = window_.link().worker();
    // False when no worker exists, otherwise the request's own result, which every caller here
    // ignores.
    return worker && request(*worker);
}

void LiveStatusController::sessionOpened(const SessionInfo& info)
{
    session_ = info;
    for (int display = 0; display < 2; ++display) {
        // Extensions 1 and 2 describe the two displays. Bytes 0-1 give the software version and
        // bytes 2-3 the hardware version, each read by versionText.
        const ExtensionDescriptor& keypad = info.extensions[1 + display];
        if (keypad.present())
            keypads_->showVersions(display, versionText(keypad.bytes.data()), versionText(keypad.bytes.data() + 2));
    }
}

void LiveStatusController::live_status(const IdleStatus& status)
{
    for (int i = 0; i < OnlinePage::kInputs; ++i) {
        // input_lamp_drawn decides from the report and the session whether lamp i is shown. A lamp
        // that is not drawn is skipped and keeps its last colour.
        const bool drawn = input_lamp_drawn(status, session_, i);
        // Lamps 5-8 follow the expander (EditorPages::showAccessoryPages), 9-12 the keypads.
        if (i >= 8)
            online_.setLampVisible(i, drawn);
        if (!drawn)
            continue;
        online_.lamp(i)->light(input_lamp(status, i));
        // The expander lamps are mirrored on the basic-inputs page: lamp index 5 lights expander
        // lamp 1 there.
        if (i >= kExpanderLampFirst && i < kExpanderLampFirst + BasicInputsPage::kExpanderLamps)
            window_.models().editors().basicInputs()->expanderLamp(i - kExpanderLampFirst)->light(input_lamp(status, i));
    }
    for (const RowText& row : online_rows(status))
        online_.grid()->item(static_cast<int>(row.row), 0)->setText(uiText(window_.catalogue(), row.text));
}

void LiveStatusController::gsm_status(const GsmStatus& status)
{
    for (const RowText& row : online_rows(status))
        online_.grid()->item(static_cast<int>(row.row), 0)->setText(uiText(window_.catalogue(), row.text));
    // Clamped so that a stronger reading shows as kMostSignal.
    online_.signal()->setValue(std::min<int>(status.signal, OnlinePage::kMostSignal));
    // Sending an SMS is possible only while the module reports it is logged in.
    online_.sendSms()->setEnabled(status.logged_in);
}

void LiveStatusController::power_supply_status(const PowerSupplyStatus& status)
{
    // Ignored until the session reports a power supply, whose description power_supply_fields
    // needs.
    if (session_.power_supply)
        powerSupply_->display(power_supply_fields(status, *session_.power_supply), window_.catalogue());
}

void LiveStatusController::camera_status(const CameraStatus& status)
{
    camera_->display(camera_view(status), window_.catalogue());
}

void LiveStatusController::keypad_status(const KeypadStatus& status)
{
    for (int display = 0; display < 2; ++display)
        keypads_->display(display, keypad_column(status.displays[display]), window_.catalogue());
}

void LiveStatusController::link_timer(bool running)
{
    window_.link().setLinkTimerRunning(running);
}

bool LiveStatusController::picture_received(const std::vector<std::uint8_t>& picture)
{
    // Kept for savePicture, which writes these bytes exactly as received.
    picture_ = QByteArray(reinterpret_cast<const char*>(picture.data()), static_cast<int>(picture.size()));
    // A picture Qt cannot read is told, never shown as garbage.
    if (!camera_->showPicture(picture_))
        window_.link().status(0, Message::key(ids::kPictureError));
    // Always true. The worker's sink is the bridge, so the worker gets the bridge's answer about
    // the file, never this one.
    return true;
}

void LiveStatusController::switchOutputs(bool ring)
{
    // Collects the names of the ticked boxes: each output box by its kOutputBoxes position, plus
    // kRingBox. ring_byte or output_byte then packs them into the single byte that is queued.
    std::set<std::string, std::less<>> ticked;
    for (std::size_t bit = 0; bit < kOutputBoxes.size(); ++bit)
        if (online_.outputBox(static_cast<int>(bit))->isChecked())
            ticked.insert(std::string(kOutputBoxes[bit]));
    if (online_.ringBox()->isChecked())
        ticked.insert(std::string(kRingBox));
    const std::uint8_t byte = ring ? ring_byte(ticked) : output_byte(ticked);
    useWorker([byte](Komunikacja& w) { return queue_outputs(w, byte); });
}

void LiveStatusController::sendSms()
{
    // The text is converted from the box's UTF-8 to the standard code page before it is queued.
    const std::string text = CodePage::standard().from_utf8(online_.smsText()->text().toStdString());
    useWorker([this, text](Komunikacja& w) { return queue_send_sms(w, window_.link(), text); });
}

void LiveStatusController::restartCodes()
{
    useWorker([this](Komunikacja& w) { return queue_restart_codes(w, window_.link()); });
}

void LiveStatusController::savePicture()
{
    const QString fileName =
        window_.files().dialogs().saveFile(&window_, {QString::fromLatin1(kPictureFile), QStringLiteral("JPEG (*.jpg)"), "jpg",
                                                      uiText(window_.catalogue(), ids::kSavePictureTitle)});
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    const std::vector<std::uint8_t> bytes(picture_.begin(), picture_.end());
    // A true result from write_file_atomically is a failure and gets an error box; success is
    // silent.
    if (write_file_atomically(toPath(fileName), bytes))
        window_.prompter().message(&window_, Prompter::Icon::Error, uiText(window_.catalogue(), ids::kErrorTitle),
                                   uiText(window_.catalogue(), ids::kFileSavingError));
}

}  // namespace lumtar
