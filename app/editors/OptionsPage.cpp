/*
 * Builds the main options page: one form bound to OptionValues through spread_options and
 * gather_options, and a PIN edit handled apart from it. The builders lay out the group boxes and
 * register some controls under a ControlGroup in groups_, so applyLayout can disable them per
 * model. applyLayout also shows or hides whole groups, enables the entry and exit times, sets the
 * PIN mask and refills the incoming-call list for the model's phones. spread loads the PIN and the
 * form; relabel refills the lists and reloads the form.
 */
#include "app/editors/OptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

#include "app/EditMask.h"
#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "config/ConfigImage.h"
#include "config/PhoneSettings.h"

namespace lumtar {

namespace {

// The modem password: four letters or digits, the first in upper case.
constexpr const char* kModemPasswordMask = ">N!NNN;_";

}  // namespace

// The form exists before any builder, since every builder binds controls through it.
OptionsPage::OptionsPage(EditorContext& context, QWidget* parent)
    : GridPage("opcjetab", parent),
      context_(context),
      form_(new Form([this] { return spread_options(context_.image()); },
                     [this](const OptionValues& values) { gather_options(context_.image(), values); }, this))
{
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    buildGeneral();
    buildTest();
    buildTimes();
    buildCalls();
    buildModelGroups();
    fillLists();
}

void OptionsPage::buildGeneral()
{
    QFormLayout* form = addForm("gb_opcje", 0, 0);
    pin_ = lineEdit("pinedit", 5);
    auto* pinLabel = new QLabel;
    pinLabel->setObjectName(QStringLiteral("Label_pin"));
    pinLabel->setBuddy(pin_);
    form->addRow(pinLabel, pin_);
    // Any change of the PIN confirms it for the next write.
    connect(pin_, &QLineEdit::textEdited, this, [this](const QString& text) {
        gather_pin(context_.image(), text.toStdString());
        confirm_pin(context_.image());
        emit edited();
    });
    QCheckBox* noPin = form_->check(checkBox("no_pin"), member(&OptionValues::pin_not_required));
    addRow(form, noPin);
    // The no-PIN box is registered so a model's layout can disable it.
    groups_.emplace(ControlGroup::NoPinOption, noPin);

    QLineEdit* code = form_->text(lineEdit("smskod", static_cast<int>(kSmsControlCodeCharacters)),
                                  member(&OptionValues::sms_control_code));
    addRow(form, code);
    addRow(form, form_->check(checkBox("kasowanie"), member(&OptionValues::cancel_on_disarm)));
    addRow(form, form_->check(checkBox("impuls"), member(&OptionValues::impulse_line)));
    addRow(form, form_->check(checkBox("potwierdzenie"), member(&OptionValues::pulse_confirmation)));
    addRow(form, form_->spin(spinBox("limitsms", kDailySmsLimit), member(&OptionValues::daily_sms_limit)));
    addRow(form, form_->spin(spinBox("powtorzeniasms", kSendRetries), member(&OptionValues::send_retries)));
    addRow(form, form_->spin(spinBox("powtorzenia", kCallRetries), member(&OptionValues::call_retries)));

    // Adds a control to the form and registers it under a group for disable().
    const auto grouped = [&](ControlGroup group, QWidget* control) {
        addRow(form, control);
        groups_.emplace(group, control);
    };
    grouped(ControlGroup::SmsWaitTime,
            form_->spin(spinBox("czassms", kSmsWaitSeconds), member(&OptionValues::sms_wait_s)));
    grouped(ControlGroup::ClockCorrection,
            form_->spin(spinBox("korekta", kClockCorrection), member(&OptionValues::clock_correction)));
    grouped(ControlGroup::ViolationCounter,
            form_->spin(spinBox("licznik", kCountingViolations), member(&OptionValues::counting_violations)));
    grouped(ControlGroup::CounterResetTime,
            form_->spin(spinBox("kasowanielicznika", kCounterResetTime), member(&OptionValues::counter_reset_time)));
    grouped(ControlGroup::FailureMessageLimit,
            form_->spin(spinBox("limitawarii", kFailureMessageLimit), member(&OptionValues::failure_message_limit)));
    grouped(ControlGroup::SerialPortSms,
            form_->check(checkBox("smsrs"), member(&OptionValues::serial_sms_on_input4)));
}

void OptionsPage::buildTest()
{
    QFormLayout* form = addForm("gb_test", 0, 1);
    addRow(form, form_->check(checkBox("test"), member(&OptionValues::test_on)));
    schedule_ = form_->choice(comboBox("testrodzaj"), member(&OptionValues::test_schedule));
    addRow(form, schedule_);
    // All three schedule spin boxes are registered under TestSchedule, so they are enabled or
    // disabled together.
    const auto scheduled = [&](QWidget* control) {
        addRow(form, control);
        groups_.emplace(ControlGroup::TestSchedule, control);
    };
    scheduled(form_->spin(spinBox("testgodziny", kTestIntervalHours), member(&OptionValues::test_interval_hours)));
    scheduled(form_->spin(spinBox("testgodzina", kTestHour), member(&OptionValues::test_hour)));
    scheduled(form_->spin(spinBox("testminuta", kTestMinute), member(&OptionValues::test_minute)));
    kind_ = form_->choice(comboBox("testtyp"), member(&OptionValues::test_kind));
    addRow(form, kind_);
    addRow(form, form_->text(lineEdit("testtekst", static_cast<int>(kTestMessageCharacters)),
                             member(&OptionValues::test_text)));
}

void OptionsPage::buildTimes()
{
    QFormLayout* form = addForm("gb_czasy", 1, 0);
    const QString seconds = QStringLiteral(" s");
    QSpinBox* entry = form_->spin(spinBox("czaswejscia", kEntryExitSeconds, seconds), member(&OptionValues::entry_s));
    QSpinBox* exit = form_->spin(spinBox("czaswyjscia", kEntryExitSeconds, seconds), member(&OptionValues::exit_s));
    addRow(form, entry);
    addRow(form, exit);
    // Marks the entry and exit boxes so applyLayout can find them among all the page's spin boxes.
    entry->setProperty("entryExit", true);
    exit->setProperty("entryExit", true);
    addRow(form, form_->spin(spinBox("czasrozmowy", kCallDurationSeconds, seconds), member(&OptionValues::call_duration_s)));
    addRow(form, form_->spin(spinBox("czasclip", kClipTimeSeconds, seconds), member(&OptionValues::clip_time_s)));

    QFormLayout* failures = addForm("gb_awaria", 1, 1);
    addRow(failures, form_->text(lineEdit("awariatekst", static_cast<int>(kFailureMessageCharacters)),
                                 member(&OptionValues::failure_text)));
    addRow(failures, form_->text(lineEdit("awariakoniec", static_cast<int>(kFailureMessageCharacters)),
                                 member(&OptionValues::failure_end_text)));
}

void OptionsPage::buildCalls()
{
    QFormLayout* form = addForm("gb_clip", 2, 0);
    auto* phones = new QWidget;
    phones->setObjectName(QStringLiteral("clipnumery"));
    auto* row = new QHBoxLayout(phones);
    row->setContentsMargins(0, 0, 0, 0);
    // Four CLIP boxes labelled 1 to 4, bound to clip_phones[0] to [3], share one row with the
    // "any" box.
    for (int phone = 0; phone < 4; ++phone) {
        const QByteArray name = "clip" + QByteArray::number(phone + 1);
        QCheckBox* box = form_->check(checkBox(name.constData()), [phone](OptionValues& values) -> bool& {
            return values.clip_phones[static_cast<std::size_t>(phone)];
        });
        box->setText(QString::number(phone + 1));
        row->addWidget(box);
    }
    QCheckBox* any = form_->check(checkBox("clipwszystkie"), member(&OptionValues::clip_any));
    row->addWidget(any);
    row->addStretch();
    addRow(form, phones);

    QFormLayout* incoming = addForm("gb_przychodzace", 2, 1);
    incoming_ = form_->choice(comboBox("przychodzace"), member(&OptionValues::incoming_calls));
    QSpinBox* time = form_->spin(spinBox("przychodzaceczas", kIncomingCallTime), member(&OptionValues::incoming_call_time));
    addRow(incoming, incoming_);
    addRow(incoming, time);
    // Both incoming-call controls are registered under IncomingCalls.
    groups_.emplace(ControlGroup::IncomingCalls, incoming_);
    groups_.emplace(ControlGroup::IncomingCalls, time);
}

void OptionsPage::buildModelGroups()
{
    QFormLayout* modem = addForm("komunikacja", 3, 0);
    QLineEdit* password = form_->text(lineEdit("haslomodemu", static_cast<int>(kModemPasswordCharacters)),
                                      member(&OptionValues::modem_password));
    // The mask is set on the edit after it is bound to the form.
    password->setInputMask(QString::fromLatin1(kModemPasswordMask));
    addRow(modem, password);
    addRow(modem, form_->check(checkBox("modemenabled"), member(&OptionValues::modem_access)));

    QFormLayout* tamper = addForm("sabotaz", 3, 1);
    addRow(tamper, form_->text(lineEdit("sabotaztekst", static_cast<int>(kTamperTextCharacters)),
                               member(&OptionValues::tamper_text)));
    addRow(tamper, form_->text(lineEdit("sabotazkoniec", static_cast<int>(kTamperTextCharacters)),
                               member(&OptionValues::tamper_end_text)));
    addRow(tamper, form_->check(checkBox("sabotazdzwon"), member(&OptionValues::tamper_call)));
    addRow(tamper, form_->check(checkBox("sabotazlinia"), member(&OptionValues::tamper_line)));
    addRow(tamper, form_->text(lineEdit("brak230", static_cast<int>(kMainsMessageCharacters)),
                               member(&OptionValues::mains_loss_text)));
    addRow(tamper, form_->text(lineEdit("powrot230", static_cast<int>(kMainsMessageCharacters)),
                               member(&OptionValues::mains_back_text)));
    addRow(tamper, form_->spin(spinBox("opoznienie230", kMainsLossDelay, QStringLiteral(" s")),
                               member(&OptionValues::mains_loss_delay)));

    QFormLayout* repeat = addForm("gb_powtarzanie", 4, 0);
    addRow(repeat, form_->spin(spinBox("powtarzanie", kNotifyRepeatMinutes, QStringLiteral(" min")),
                               member(&OptionValues::notify_repeat_minutes)));
}

QGroupBox* OptionsPage::communication() const
{
    return group("komunikacja");
}

QGroupBox* OptionsPage::tamperAndMains() const
{
    return group("sabotaz");
}

QGroupBox* OptionsPage::notifyRepeat() const
{
    return group("gb_powtarzanie");
}

// Finds a descendant widget by object name; gives nullptr when there is none.
QWidget* OptionsPage::control(const char* name) const
{
    return findChild<QWidget*>(QString::fromLatin1(name));
}

void OptionsPage::fillLists()
{
    form_->quietly([this] {
        fillList(schedule_, test_schedule_list(), context_);
        fillList(kind_, test_kind_list(), context_);
        // The incoming-call choices depend on incomingPhones_, which applyLayout sets before it
        // calls this.
        fillList(incoming_, incoming_call_list(incomingPhones_), context_);
    });
}

void OptionsPage::applyLayout(const ModelLayout& layout)
{
    // Whole groups are shown or hidden per model.
    communication()->setVisible(layout.communication_options);
    tamperAndMains()->setVisible(layout.tamper_mains_group);
    notifyRepeat()->setVisible(layout.notify_repeat_control);
    // Only spin boxes that carry the entryExit property are switched.
    for (QSpinBox* box : findChildren<QSpinBox*>())
        if (box->property("entryExit").toBool())
            box->setEnabled(layout.entry_exit_times);
    pin_->setInputMask(qtInputMask(layout.pin_mask));
    // Stored before fillLists, which builds the incoming-call choices from it.
    incomingPhones_ = layout.incoming_call_phones;
    fillLists();
    // Runs last, after the refilled lists, so the model's disabled groups win.
    disable(layout.disabled_controls);
}

void OptionsPage::disable(const std::vector<ControlGroup>& groups)
{
    // Each registered control is enabled unless its group is in the list, so an empty list enables
    // all of them; controls not in groups_ are untouched.
    for (const auto& [group, control] : groups_)
        control->setEnabled(std::ranges::find(groups, group) == groups.end());
}

void OptionsPage::spread(const ConfigImage& image)
{
    // The PIN is loaded apart from the form, which does not bind it.
    pin_->setText(EditorContext::fromImage(spread_pin(image)));
    form_->load();
}

void OptionsPage::relabel()
{
    // The lists are refilled with the new texts first, then the form is reloaded so each combo box
    // shows its stored choice again.
    fillLists();
    form_->load();
}

}  // namespace lumtar
