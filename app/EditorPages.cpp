/*
 * Creates every editor page, registers it with the page area's tab widget `info`, and runs the
 * image-wide steps over all pages. pages_ is indexed by the Page enum and filled once in
 * buildPages. spread, gather and relabel visit the pages in kGatherOrder, while applyLayout visits
 * them in index order after the shared texts are rebuilt. Tab visibility follows the model layout
 * for the fixed pages and the image's accessories for the expander, power-supply, camera and
 * keypad pages. setSessionActive gates what needs a module link.
 */
#include "app/EditorPages.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/PageArea.h"
#include "app/StartupFiles.h"
#include "app/editors/BasicInputsPage.h"
#include "app/editors/BasicOutputsPage.h"
#include "app/editors/EditorContext.h"
#include "app/editors/ExtendedInputsPage.h"
#include "app/editors/GatewayPage.h"
#include "app/editors/GprsPage.h"
#include "app/editors/KeypadPage.h"
#include "app/editors/MmsPage.h"
#include "app/editors/OneWirePage.h"
#include "app/editors/OnlinePage.h"
#include "app/editors/Options2Page.h"
#include "app/editors/OptionsPage.h"
#include "app/editors/OutputsPage.h"
#include "app/editors/PhonesPage.h"
#include "app/editors/PowerSupplyPage.h"
#include "app/events/EventsPage.h"
#include "config/ConfigImage.h"
#include "config/ExpanderDisplay.h"
#include "config/ModelLayout.h"

namespace lumtar {

namespace {

// The pages in the order of the configuration's gather step: phones and SMS centre, inputs 1-4
// and the expander, the options and outputs 1-3, then what models 2-6 add.
constexpr EditorPages::Page kGatherOrder[] = {
    EditorPages::Page::Phones,      EditorPages::Page::Inputs14,       EditorPages::Page::Expander,
    EditorPages::Page::Options,     EditorPages::Page::BasicOutputs,   EditorPages::Page::ExtendedInputs,
    EditorPages::Page::OutputGrid,  EditorPages::Page::Outputs58,      EditorPages::Page::Gateway,
    EditorPages::Page::OneWire,     EditorPages::Page::Options2,       EditorPages::Page::PowerSupply,
    EditorPages::Page::Camera,      EditorPages::Page::Keypad,         EditorPages::Page::Gprs,
    EditorPages::Page::Events,      EditorPages::Page::Online,
};
// Checks only the count: every page must appear exactly once in the list, or it would never be
// spread or gathered, yet a repeat paired with an omission still passes.
static_assert(std::size(kGatherOrder) == EditorPages::kPageCount);

}  // namespace

EditorPages::EditorPages(PageArea& area, ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter,
                         const StartupFiles& startup, QSettings& settings)
    : QObject(&area),
      area_(area),
      catalogue_(catalogue),
      context_(std::make_unique<EditorContext>(document, catalogue, prompter))
{
    // All pages are built before the loop registers them, so every index of pages_ is filled by
    // then.
    buildPages(startup, settings);
    for (EditorPage* page : pages_) {
        area_.addEditorPage(page);
        // Each page's edited signal is forwarded as this object's edited.
        connect(page, &EditorPage::edited, this, &EditorPages::edited);
    }
    // A model shows up to eleven pages beside the firmware page: a slightly smaller tab font
    // keeps them in sight on the fixed-width window.
    QFont tabFont = area_.info()->tabBar()->font();
    // For example, a 10 pt tab font becomes 9 pt.
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.9);
    area_.info()->tabBar()->setFont(tabFont);
    // Starts as if no session is open, so the online page and the keypad transfer buttons begin
    // disabled.
    setSessionActive(false);
}

EditorPages::~EditorPages() = default;

template <typename PageType>
PageType* EditorPages::addPage(Page page, PageType* created)
{
    // The page is stored at its enum index and returned with its own type, so buildPages can also
    // keep a typed pointer.
    pages_[static_cast<std::size_t>(page)] = created;
    return created;
}

void EditorPages::buildPages(const StartupFiles& startup, QSettings& settings)
{
    EditorContext& context = *context_;
    using Inputs = BasicInputsPage::Inputs;
    phones_ = addPage(Page::Phones, new PhonesPage(context, startup.sms_centres()));
    basicInputs_ = addPage(Page::Inputs14, new BasicInputsPage(context, Inputs::Basic));
    // One page class serves both inputs 1-4 and the expander inputs, chosen by the Inputs value.
    expanderInputs_ = addPage(Page::Expander, new BasicInputsPage(context, Inputs::Expander));
    extendedInputs_ = addPage(Page::ExtendedInputs, new ExtendedInputsPage(context));
    basicOutputs_ = addPage(Page::BasicOutputs, new BasicOutputsPage(context));
    outputs_ = addPage(Page::OutputGrid, new OutputsPage(context, 0));
    outputs58_ = addPage(Page::Outputs58, new OutputsPage(context, OutputsPage::kOutputs));
    options_ = addPage(Page::Options, new OptionsPage(context));
    options2_ = addPage(Page::Options2, new Options2Page(context));
    oneWire_ = addPage(Page::OneWire, new OneWirePage(context));
    gateway_ = addPage(Page::Gateway, new GatewayPage(context));
    gprs_ = addPage(Page::Gprs, new GprsPage(context, settings));
    // The events page takes only the catalogue, not the shared EditorContext.
    events_ = addPage(Page::Events, new EventsPage(catalogue_));
    onlinePage_ = addPage(Page::Online, new OnlinePage);
    // online_ keeps the page's grid for direct use, while onlinePage_ keeps the page itself.
    online_ = onlinePage_->grid();
    powerSupply_ = addPage(Page::PowerSupply, new PowerSupplyPage(context));
    mms_ = addPage(Page::Camera, new MmsPage(context, startup.mms_operators()));
    keypad_ = addPage(Page::Keypad, new KeypadPage(context));
}

QWidget* EditorPages::page(Page page) const
{
    return pages_[static_cast<std::size_t>(page)];
}

bool EditorPages::pageVisible(Page page) const
{
    // indexOf finds the page's tab; what is reported is whether the tab is visible, not the
    // widget.
    return area_.info()->isTabVisible(area_.info()->indexOf(this->page(page)));
}

void EditorPages::setPageVisible(Page page, bool visible)
{
    area_.info()->setTabVisible(area_.info()->indexOf(this->page(page)), visible);
}

void EditorPages::activate(Page page)
{
    // The tab is made visible first, so activating a hidden accessory page also shows it.
    setPageVisible(page, true);
    area_.info()->setCurrentWidget(this->page(page));
}

QGroupBox* EditorPages::communicationOptions() const
{
    return options_->communication();
}

QGroupBox* EditorPages::tamperAndMains() const
{
    return options_->tamperAndMains();
}

QGroupBox* EditorPages::notifyRepeat() const
{
    return options_->notifyRepeat();
}

QLineEdit* EditorPages::simPin() const
{
    return options_->simPin();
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
    // The one-wire and GPRS pages have no flag of their own and follow options2_page.
    setPageVisible(Page::OneWire, layout.options2_page);
    setPageVisible(Page::Gprs, layout.options2_page);

    // The lists follow the model (its output events), then every page lays itself out.
    context_->rebuildTexts();
    // Here pages are visited in index order, not in kGatherOrder.
    for (EditorPage* page : pages_)
        page->applyLayout(layout);
}

void EditorPages::showAccessoryPages(const ConfigImage& image)
{
    setPageVisible(Page::Expander, image.expander());
    // Any power-supply kind other than 0 shows the page.
    setPageVisible(Page::PowerSupply, image.power_supply_kind() != 0);
    setPageVisible(Page::Camera, image.mms_present());
    // Either of the two keypad displays shows the page.
    setPageVisible(Page::Keypad, image.keypad_present(1) || image.keypad_present(2));
    // With no value, the inputs page's expander part stays as it was, and the online lamps default
    // to shown.
    const std::optional<bool> expander = expander_display_visible(image);
    if (expander)
        basicInputs_->showExpander(*expander);
    // The other models have eight inputs of their own: their lamps 5-8 show.
    onlinePage_->showExpanderLamps(expander.value_or(true));
}

void EditorPages::setSessionActive(bool active)
{
    page(Page::Online)->setEnabled(active);
    // The keypad displays' own transfers need a module.
    keypad_->saveButton()->setEnabled(active);
    keypad_->readButton()->setEnabled(active);
}

void EditorPages::spread(const ConfigImage& image)
{
    // Pages are filled in the same order they are gathered in.
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->spread(image);
}

void EditorPages::gather()
{
    // Each page puts its pending values into the image in this fixed order.
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->gather();
}

void EditorPages::relabel()
{
    // Texts are rebuilt before any page relabels, so each page reads the lists in the new
    // language.
    context_->rebuildTexts();
    for (Page page : kGatherOrder)
        pages_[static_cast<std::size_t>(page)]->relabel();
}

}  // namespace lumtar
