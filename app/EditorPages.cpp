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
#include "app/editors/BasicInputsPage.h"
#include "app/editors/BasicOutputsPage.h"
#include "app/editors/EditorContext.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/OutputsPage.h"
#include "app/events/EventsPage.h"
#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/ModelLayout.h"

namespace lumtar {

namespace {

using enum BlockId;

// The pages in the order of the configuration's gather step: phones and SMS centre, inputs 1-4
// and the expander, the options and outputs 1-3, then what models 2-6 add.
constexpr EditorPages::Page kGatherOrder[] = {
    EditorPages::Page::Phones,         EditorPages::Page::Inputs14,   EditorPages::Page::Expander,
    EditorPages::Page::Options,        EditorPages::Page::BasicOutputs, EditorPages::Page::ExtendedInputs,
    EditorPages::Page::OutputGrid,     EditorPages::Page::Outputs58,  EditorPages::Page::Gateway,
    EditorPages::Page::Options2,       EditorPages::Page::PowerSupply, EditorPages::Page::Camera,
    EditorPages::Page::Keypad,         EditorPages::Page::Events,     EditorPages::Page::Online,
};
static_assert(std::size(kGatherOrder) == EditorPages::kPageCount);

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

EditorPages::EditorPages(PageArea& area, ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter)
    : QObject(&area),
      area_(area),
      catalogue_(catalogue),
      context_(std::make_unique<EditorContext>(document, catalogue, prompter))
{
    buildPages();
    for (EditorPage* page : pages_) {
        area_.addEditorPage(page);
        connect(page, &EditorPage::edited, this, &EditorPages::edited);
    }
    // A model shows up to eleven pages beside the firmware page: a slightly smaller tab font
    // keeps them in sight on the fixed-width window.
    QFont tabFont = area_.info()->tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.9);
    area_.info()->tabBar()->setFont(tabFont);
    setSessionActive(false);
}

EditorPages::~EditorPages() = default;

template <typename PageType>
PageType* EditorPages::addPage(Page page, PageType* created)
{
    pages_[static_cast<std::size_t>(page)] = created;
    return created;
}

ImageViewPage* EditorPages::addPage(Page page, const char* name)
{
    return addPage(page, new ImageViewPage(name));
}

void EditorPages::buildPages()
{
    ImageViewPage* phones = addPage(Page::Phones, "telefonytab");
    phones_ = phones->addRecords("gb_telefony", Phones, 3);
    phones->addFields("gb_centrum", {SmsCentreText, SmsCentre}, 1);

    EditorContext& context = *context_;
    using Inputs = BasicInputsPage::Inputs;
    basicInputs_ = addPage(Page::Inputs14, new BasicInputsPage(context, Inputs::Basic));
    expanderInputs_ = addPage(Page::Expander, new BasicInputsPage(context, Inputs::Expander));
    extendedInputs_ = addPage(Page::ExtendedInputs, new ExtendedInputsPage(context));
    basicOutputs_ = addPage(Page::BasicOutputs, new BasicOutputsPage(context));
    outputs_ = addPage(Page::OutputGrid, new OutputsPage(context, 0));
    outputs58_ = addPage(Page::Outputs58, new OutputsPage(context, OutputsPage::kOutputs));

    buildOptionsPage();

    ImageViewPage* options2 = addPage(Page::Options2, "opcje2tab");
    options2->addFields("gb_opcje2", {Options2}, 1);
    options2->addRecords("gb_timery", Timers, 2);
    options2->addFields("gb_1wire", {OneWire}, 3, 1);
    options2->addRecords("gb_1wire_teksty", OneWireTexts, 1, 1);

    addPage(Page::Gateway, "bramkatab")->addFields("gb_bramka", {Gateway});

    events_ = addPage(Page::Events, new EventsPage(catalogue_));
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
    return pages_[static_cast<std::size_t>(page)];
}

ImageViewPage* EditorPages::viewPage(Page page) const
{
    return qobject_cast<ImageViewPage*>(pages_[static_cast<std::size_t>(page)]);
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

    // The lists follow the model (its output events), then every page lays itself out.
    context_->rebuildTexts();
    for (EditorPage* page : pages_)
        page->applyLayout(layout);

    simPin_->setInputMask(qtInputMask(layout.pin_mask));

    for (const GroupField& entry : kGroupFields) {
        const bool disabled = std::ranges::find(layout.disabled_controls, entry.group) != layout.disabled_controls.end();
        for (EditorPage* page : pages_)
            if (auto* view = qobject_cast<ImageViewPage*>(page))
                view->setFieldEnabled(entry.block, entry.field, !disabled);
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

void EditorPages::spread(const ConfigImage& image)
{
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->spread(image);
    simPin_->setText(fromUtf8(image.view(BlockId::Options).text(fields::options::sim_pin)));
}

void EditorPages::gather()
{
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->gather();
}

void EditorPages::relabel()
{
    context_->rebuildTexts();
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->relabel();
}

}  // namespace lumtar
