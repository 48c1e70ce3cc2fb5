#include "app/EditorPages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <string_view>

#include "app/EditMask.h"
#include "app/FieldListView.h"
#include "app/ImageViewPage.h"
#include "app/PageArea.h"
#include "app/RecordView.h"
#include "app/UiText.h"
#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelLayout.h"

namespace lumtar {

namespace {

using enum BlockId;

// Phones that fit the mask bytes of an input record; more need the 30-phone masks.
constexpr int kBytePhoneMasks = 8;
// The input grid has the night column from this many columns on.
constexpr int kColumnsWithNight = 10;
// The output grid has the DTMF rows from this many rows on.
constexpr int kRowsWithDtmf = 9;
// Plain violation and restore texts of inputs 1-4, then those of the expander inputs 5-8.
constexpr int kInputTextsPerGroup = 8;

constexpr int kEventsHeaders[] = {ids::kEventNumberHeader, ids::kDateTimeHeader, ids::kEventHeader,
                                  ids::kAdditionalInfoHeader};
constexpr int kLiveStatusRows = 9;

// The fields behind each group of controls a model can disable.
struct GroupField {
    ControlGroup group;
    BlockId block;
    std::string_view field;
};

constexpr GroupField kGroupFields[] = {
    {ControlGroup::TestSchedule, Options, "test_interval"},
    {ControlGroup::TestSchedule, Options, "test_hour"},
    {ControlGroup::TestSchedule, Options, "test_minute"},
    {ControlGroup::IncomingCalls, Common, "incoming_calls"},
    {ControlGroup::IncomingCalls, Common, "incoming_call_time"},
    {ControlGroup::InputResponseTimes, Inputs, "response_time"},
    {ControlGroup::InputResponseTimes, ExpanderInputs, "response_time"},
    {ControlGroup::ViolationCounter, Common, "counting_violations"},
    {ControlGroup::CounterResetTime, Common, "counter_reset_time"},
    {ControlGroup::FailureMessageLimit, Common, "failure_message_limit"},
    {ControlGroup::ClockCorrection, Common, "clock_correction"},
    {ControlGroup::SmsWaitTime, Common, "sms_wait_time"},
    {ControlGroup::SerialPortSms, Common, "serial_sms_on_input4"},
    {ControlGroup::NoPinOption, Common, "pin_required"},
};

QGroupBox* groupOf(QWidget* view)
{
    return qobject_cast<QGroupBox*>(view->parentWidget());
}

}  // namespace

EditorPages::EditorPages(PageArea& area, const Catalogue& catalogue)
    : QObject(&area), area_(area), catalogue_(catalogue)
{
    buildPages();
    for (ImageViewPage* page : pages_)
        area_.addEditorPage(page);
    // A model shows up to eleven pages beside the firmware page: a slightly smaller tab font
    // keeps them in sight on the fixed-width window.
    QFont tabFont = area_.info()->tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.9);
    area_.info()->tabBar()->setFont(tabFont);
    connect(area_.info(), &QTabWidget::currentChanged, this, [this] {
        if (area_.info()->currentWidget() == page(Page::Events))
            labelEvents();
    });
    setSessionActive(false);
}

ImageViewPage* EditorPages::addPage(Page page, const char* name)
{
    auto* created = new ImageViewPage(name);
    pages_[static_cast<std::size_t>(page)] = created;
    return created;
}

void EditorPages::buildPages()
{
    ImageViewPage* phones = addPage(Page::Phones, "telefonytab");
    phones_ = phones->addRecords("gb_telefony", Phones, 3);
    phones->addFields("gb_centrum", {SmsCentreText, SmsCentre}, 1);

    ImageViewPage* inputs = addPage(Page::Inputs14, "wejsciatab");
    inputs->addRecords("gb_wejscia", Inputs);
    inputs->addRecords("gb_wejscia_teksty", InputTexts)->setRecords(0, kInputTextsPerGroup);

    ImageViewPage* expander = addPage(Page::Expander, "ekspandertab");
    expander->addRecords("gb_ekspander", ExpanderInputs);
    expander->addRecords("gb_ekspander_teksty", InputTexts)->setRecords(kInputTextsPerGroup, kInputTextsPerGroup);

    ImageViewPage* extended = addPage(Page::ExtendedInputs, "wejscia8tab");
    extendedInputs_ = extended->addRecords("gb_wejscia8", ExtendedInputs, 2);
    extendedInputTexts_ = extended->addRecords("gb_wejscia8_teksty", ExtendedInputTexts, 2);
    phoneMasks30_ = groupOf(extended->addFields("gb_maski30", {PhoneMasks}, 1));

    addPage(Page::BasicOutputs, "wyjsciatab")->addRecords("gb_wyjscia", BasicOutputs);
    outputs_ = addPage(Page::OutputGrid, "wyjscia4tab")->addRecords("gb_wyjscia4", ExtendedOutputs);
    outputs58_ = addPage(Page::Outputs58, "wyjscia8tab")->addRecords("gb_wyjscia8", Outputs58);

    buildOptionsPage();

    ImageViewPage* options2 = addPage(Page::Options2, "opcje2tab");
    options2->addFields("gb_opcje2", {Options2}, 1);
    options2->addRecords("gb_timery", Timers, 2);
    options2->addFields("gb_1wire", {OneWire}, 3, 1);
    options2->addRecords("gb_1wire_teksty", OneWireTexts, 1, 1);

    addPage(Page::Gateway, "bramkatab")->addFields("gb_bramka", {Gateway});

    buildEventsPage();
    buildOnlinePage();

    ImageViewPage* power = addPage(Page::PowerSupply, "dunar");
    power->addRecords("gb_zasilacz_teksty", PsuTexts, 2);
    power->addFields("gb_zasilacz_opcje", {PsuMessages}, 1);

    addPage(Page::Camera, "mmstab")->addFields("gb_mms", {Mms});

    ImageViewPage* keypad = addPage(Page::Keypad, "lcdtab");
    keypad->addRecords("gb_panel", Keypad, 2);
    keypad->addFields("gb_panel_sabotaz", {Timers}, 1);
}

void EditorPages::buildOptionsPage()
{
    ImageViewPage* options = addPage(Page::Options, "opcjetab");

    auto* pinRow = new QWidget;
    auto* pinLayout = new QHBoxLayout(pinRow);
    pinLayout->setContentsMargins(0, 0, 0, 0);
    auto* pinLabel = new QLabel(pinRow);
    pinLabel->setObjectName("Label_pin");
    simPin_ = new QLineEdit(pinRow);
    simPin_->setObjectName("pin");
    simPin_->setReadOnly(true);
    simPin_->setMaximumWidth(simPin_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    pinLabel->setBuddy(simPin_);
    pinLayout->addWidget(pinLabel);
    pinLayout->addWidget(simPin_);
    pinLayout->addStretch();
    options->addWidget(pinRow);

    options->addFields("gb_opcje", {BlockId::Options, Common, TestText, FailureText, FailureEndText}, 1);
    communication_ = groupOf(options->addFields("komunikacja", {Modem}, 1, 1));
    tamperMains_ = groupOf(options->addFields("sabotaz", {TamperMains, MainsTexts}, 3, 1));
    notifyRepeat_ = groupOf(options->addFields("gb_powtarzanie", {NotifyRepeat}, 0, 1));
}

void EditorPages::buildEventsPage()
{
    ImageViewPage* page = addPage(Page::Events, "zdarzenia");
    events_ = new QTableWidget(0, static_cast<int>(std::size(kEventsHeaders)));
    events_->setObjectName("lista_zdarzen");
    events_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    events_->setSelectionBehavior(QAbstractItemView::SelectRows);
    events_->verticalHeader()->hide();
    events_->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(events_, 1);
    labelEvents();
}

void EditorPages::labelEvents()
{
    QStringList headers;
    for (int ids : kEventsHeaders)
        headers << uiText(catalogue_, ids);
    events_->setHorizontalHeaderLabels(headers);
}

void EditorPages::buildOnlinePage()
{
    ImageViewPage* page = addPage(Page::Online, "onlinetab");
    online_ = new QTableWidget(kLiveStatusRows, 1);
    online_->setObjectName("online");
    online_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    online_->horizontalHeader()->hide();
    online_->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(online_, 1);
}

QWidget* EditorPages::page(Page page) const
{
    return viewPage(page);
}

ImageViewPage* EditorPages::viewPage(Page page) const
{
    return pages_[static_cast<std::size_t>(page)];
}

bool EditorPages::pageVisible(Page page) const
{
    return area_.info()->isTabVisible(area_.info()->indexOf(this->page(page)));
}

void EditorPages::setPageVisible(Page page, bool visible)
{
    area_.info()->setTabVisible(area_.info()->indexOf(this->page(page)), visible);
}

void EditorPages::applyLayout(const ModelLayout& layout)
{
    setPageVisible(Page::Inputs14, layout.basic_inputs_page);
    setPageVisible(Page::ExtendedInputs, layout.extended_inputs_page);
    setPageVisible(Page::BasicOutputs, layout.basic_outputs_page);
    setPageVisible(Page::OutputGrid, layout.output_grid_page);
    setPageVisible(Page::Outputs58, layout.outputs_5_8_page);
    setPageVisible(Page::Events, layout.events_page);
    setPageVisible(Page::Gateway, layout.gateway_page);
    setPageVisible(Page::Options2, layout.options2_page);
    communication_->setVisible(layout.communication_options);
    tamperMains_->setVisible(layout.tamper_mains_group);
    notifyRepeat_->setVisible(layout.notify_repeat_control);

    phones_->setRecords(0, layout.phone_rows);

    // The input texts hold the violation texts of all inputs, then their restore texts.
    extendedInputs_->setRecords(0, layout.input_grid_rows);
    extendedInputTexts_->setRecords(0, 2 * layout.input_grid_rows);
    extendedInputs_->setFieldShown(fields::extended_input::night.name, layout.input_grid_columns >= kColumnsWithNight);
    const bool thirtyPhoneMasks = layout.mask_phone_columns > kBytePhoneMasks;
    phoneMasks30_->setVisible(thirtyPhoneMasks);
    extendedInputs_->setFieldShown(fields::extended_input::sms_mask.name, !thirtyPhoneMasks);
    extendedInputs_->setFieldShown(fields::extended_input::call_mask.name, !thirtyPhoneMasks);

    for (RecordView* outputs : {outputs_, outputs58_}) {
        outputs->setFieldShown(fields::extended_output::dtmf_on.name, layout.output_grid_rows >= kRowsWithDtmf);
        outputs->setFieldShown(fields::extended_output::dtmf_off.name, layout.output_grid_rows >= kRowsWithDtmf);
        outputs->setFieldShown(fields::extended_output::clip_list.name, layout.clip_list_column);
    }

    simPin_->setInputMask(qtInputMask(layout.pin_mask));

    for (const GroupField& entry : kGroupFields) {
        const bool disabled = std::ranges::find(layout.disabled_controls, entry.group) != layout.disabled_controls.end();
        for (ImageViewPage* page : pages_)
            page->setFieldEnabled(entry.block, entry.field, !disabled);
    }
}

void EditorPages::showAccessoryPages(const ConfigImage& image)
{
    setPageVisible(Page::Expander, image.expander());
    setPageVisible(Page::PowerSupply, image.power_supply_kind() != 0);
    setPageVisible(Page::Camera, image.mms_present());
    setPageVisible(Page::Keypad, image.keypad_present(1) || image.keypad_present(2));
}

void EditorPages::setSessionActive(bool active)
{
    page(Page::Online)->setEnabled(active);
}

void EditorPages::refresh(const ConfigImage& image)
{
    for (ImageViewPage* page : pages_)
        page->refresh(image);
    simPin_->setText(fromUtf8(image.view(BlockId::Options).text(fields::options::sim_pin)));
}

}  // namespace lumtar
