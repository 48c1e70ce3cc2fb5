/*
 * Keypad page of five grids over KeypadValues slots, each record a copy of the values plus an
 * index. The option, chime and light grids have one record per panel, and the name grid has one
 * record per name row. Reading spreads the values from the image, and each edit gathers them back.
 * The save button first gathers, then emits saveRequested; the read button emits readRequested.
 * setFields builds every field and header at construction and again on relabel.
 */
#include "app/editors/KeypadPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/editors/EditorContext.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "config/ConfigImage.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using Slot = KeypadPage::Slot;

// The slot's index selects its panel.
KeypadPanel& panel(Slot& slot)
{
    return slot.values.panels[static_cast<std::size_t>(slot.index)];
}

const KeypadPanel& panel(const Slot& slot)
{
    return slot.values.panels[static_cast<std::size_t>(slot.index)];
}

// A field over a member of the slot's panel: `access` gives (KeypadPanel&) -> T&.
template <typename Access>
GridField<Slot> panelField(CellFormat format, Access access)
{
    // The read closure copies the panel because access takes a non-const reference and the slot is
    // const here.
    return {[format](int) { return format; },
            [access](const Slot& slot, int) {
                KeypadPanel copy = panel(slot);
                return QVariant(access(copy));
            },
            [access](Slot& slot, const QVariant& value) {
                using Value = std::remove_reference_t<decltype(access(panel(slot)))>;
                // The stored type comes from access's return type: a bool& accessor reads
                // value.value<bool>(), an int& accessor value.value<int>().
                access(panel(slot)) = value.value<Value>();
            }};
}

// One check field per array element, with N taken from the array's type.
template <std::size_t N>
std::vector<GridField<Slot>> panelChecks(std::array<bool, N> KeypadPanel::*flags)
{
    std::vector<GridField<Slot>> fields;
    for (std::size_t flag = 0; flag < N; ++flag)
        fields.push_back(panelField(CellFormat{.kind = CellKind::Check},
                                    [flags, flag](KeypadPanel& entry) -> bool& { return (entry.*flags)[flag]; }));
    return fields;
}

// Shared by the first and second input response times, so both use the same range and step.
CellFormat responseTime()
{
    return {.kind = CellKind::Spin, .minimum = kResponseTimeMinMs, .maximum = kResponseTimeMaxMs,
            .step = kResponseTimeStepMs};
}

// Rows of the name grid: the panel name, inputs I1-I12, outputs OUT1-OUT8.
constexpr int kNameRows = 1 + kKeypadInputNames + kKeypadOutputNames;

// Row 0 is the panel name, rows 1 to kKeypadInputNames are input names, and the rows after them
// are output names. For example, row kKeypadInputNames + 1 maps to output_names[0].
std::string& nameAt(KeypadValues& values, int row)
{
    if (row == 0)
        return values.name;
    if (row <= kKeypadInputNames)
        return values.input_names[static_cast<std::size_t>(row - 1)];
    return values.output_names[static_cast<std::size_t>(row - 1 - kKeypadInputNames)];
}

}  // namespace

// Each model gets its own set of slot records; the name model has kNameRows records and the others
// one per panel.
KeypadPage::KeypadPage(EditorContext& context, QWidget* parent)
    : GridPage("lcdtab", parent),
      context_(context),
      optionModel_(new Model(slotRecords(kKeypadPanels), Qt::Horizontal)),
      chimeOutputModel_(new Model(slotRecords(kKeypadPanels), Qt::Vertical)),
      chimeInputModel_(new Model(slotRecords(kKeypadPanels), Qt::Vertical)),
      lightModel_(new Model(slotRecords(kKeypadPanels), Qt::Vertical)),
      nameModel_(new Model(slotRecords(kNameRows), Qt::Vertical))
{
    // The option and name grids share row 0; the chime and light groups below span both columns.
    options_ = addGrid("gb_panel", "lcdopcje", optionModel_, 0, 0);
    names_ = addGrid("gb_panel_nazwy", "lcdnazwy", nameModel_, 0, 1, 1);
    addGrid("gb_panel_gong", "lcdgong", chimeOutputModel_, 1, 0, 2);
    // Same group as lcdgong, so this grid is added into that box below it, and its position
    // arguments are ignored.
    addGrid("gb_panel_gong", "lcdgongwe", chimeInputModel_, 1, 0, 2);
    addGrid("gb_panel_swiatlo", "lcdswiatlo", lightModel_, 2, 0, 2);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    save_ = new QPushButton;
    save_->setObjectName(QStringLiteral("LCDwrite"));
    read_ = new QPushButton;
    read_->setObjectName(QStringLiteral("LCDread"));
    row->addWidget(save_);
    row->addWidget(read_);
    row->addStretch();
    // The two buttons form a single row of the transfer group, in layout row 3 across both
    // columns.
    addForm("gb_panel_przesyl", 3, 0, 2)->addRow(buttons);
    connect(save_, &QPushButton::clicked, this, [this] {
        // gather commits a cell edit still open before the save is requested, so that edit reaches
        // the image first.
        gather();
        emit saveRequested();
    });
    connect(read_, &QPushButton::clicked, this, &KeypadPage::readRequested);
    setFields();
}

GridRecords<Slot> KeypadPage::slotRecords(int count)
{
    return valueSlots<KeypadValues>(count, [this] { return spread_keypad(context_.image()); },
                                    [this](const KeypadValues& values) { gather_keypad(context_.image(), values); });
}

void KeypadPage::relabel()
{
    setFields();
}

void KeypadPage::setFields()
{
    // Column order is option flags, the two response times, option_bits, then alarm seconds; the
    // "lcdopcje" Rows headers are set in this order.
    std::vector<GridField<Slot>> options = panelChecks(&KeypadPanel::options);
    options.push_back(panelField(responseTime(), [](KeypadPanel& entry) -> int& { return entry.first_input_ms; }));
    options.push_back(panelField(responseTime(), [](KeypadPanel& entry) -> int& { return entry.second_input_ms; }));
    for (GridField<Slot>& field : panelChecks(&KeypadPanel::option_bits))
        options.push_back(std::move(field));
    options.push_back(panelField(CellFormat{.kind = CellKind::Spin, .minimum = kKeypadAlarmSeconds.min,
                                            .maximum = kKeypadAlarmSeconds.max, .step = kKeypadAlarmSeconds.step},
                                 [](KeypadPanel& entry) -> int& { return entry.alarm_seconds; }));
    optionModel_->setFields(std::move(options));
    optionModel_->setHeaders(context_.headers("lcdopcje", "Columns"), context_.headers("lcdopcje", "Rows"));

    // The option grid's column headers also label the panels in the chime and light grids.
    const QStringList panels = context_.headers("lcdopcje", "Columns");
    chimeOutputModel_->setFields(panelChecks(&KeypadPanel::chime_outputs));
    chimeOutputModel_->setHeaders(context_.headers("lcdgong", "Columns"), panels);
    chimeInputModel_->setFields(panelChecks(&KeypadPanel::chime_inputs));
    chimeInputModel_->setHeaders(context_.headers("lcdgongwe", "Columns"), panels);
    lightModel_->setFields(panelChecks(&KeypadPanel::light_inputs));
    // The light grid reuses the "lcdgongwe" column headers of the chime input grid.
    lightModel_->setHeaders(context_.headers("lcdgongwe", "Columns"), panels);

    GridField<Slot> name{[](int) {
                             return CellFormat{.kind = CellKind::Text, .maxLength = static_cast<int>(kKeypadNameCharacters)};
                         },
                         [](const Slot& slot, int) {
                             // Copied because nameAt takes non-const values and the slot is const
                             // on the read path.
                             KeypadValues copy = slot.values;
                             return QVariant(EditorContext::fromImage(nameAt(copy, slot.index)));
                         },
                         [](Slot& slot, const QVariant& value) {
                             nameAt(slot.values, slot.index) = EditorContext::toImage(value.toString());
                         }};
    nameModel_->setFields({std::move(name)});
    nameModel_->setHeaders(context_.headers("lcdnazwy", "Columns"), context_.headers("lcdnazwy", "Rows"));
}

}  // namespace lumtar
