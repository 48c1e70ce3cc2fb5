/*
 * Edits the power supply values through a form and a grid of message texts, both bound to the same
 * struct. Each view spreads fresh values from the image and gathers its change back, and the
 * connections reload the other view after each edit so both show what the image holds. The disarm
 * SMS appears in both, in the form enabled only while arming from the unit is ticked.
 */
#include "app/editors/PowerSupplyPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "base/MessageKeys.h"
#include "config/ConfigImage.h"

namespace lumtar {

// The form and the grid model each get their own spread and gather callables over the same values;
// the model has kPsuMessages rows, one per text slot.
PowerSupplyPage::PowerSupplyPage(EditorContext& context, QWidget* parent)
    : GridPage("dunar", parent),
      context_(context),
      form_(new ValueForm<PowerSupplyValues>(
          [this] { return spread_power_supply(context_.image()); },
          [this](const PowerSupplyValues& values) { gather_power_supply(context_.image(), values); }, this)),
      model_(new Model(valueSlots<PowerSupplyValues>(
                           kPsuMessages, [this] { return spread_power_supply(context_.image()); },
                           [this](const PowerSupplyValues& values) { gather_power_supply(context_.image(), values); }),
                       Qt::Vertical)),
      messages_(addGrid("gb_zasilacz_teksty", "dunarsms", model_, 0, 0))
{
    QFormLayout* form = addForm("gb_zasilacz_opcje", 0, 1);
    auto* phones = new QWidget;
    phones->setObjectName(QStringLiteral("dunartelefony"));
    auto* row = new QHBoxLayout(phones);
    row->setContentsMargins(0, 0, 0, 0);
    // Eight check boxes bound to phones[0] to phones[7], labelled 1 to 8 and laid out in one row.
    for (int phone = 0; phone < 8; ++phone) {
        const QByteArray name = "dunartel" + QByteArray::number(phone + 1);
        QCheckBox* box = form_->check(checkBox(name.constData()), [phone](PowerSupplyValues& values) -> bool& {
            return values.phones[static_cast<std::size_t>(phone)];
        });
        box->setText(QString::number(phone + 1));
        row->addWidget(box);
    }
    addRow(form, phones);
    // "Arm/Disarm Vexa": the unit's remote control arms and disarms the module, which then
    // sends the disarm SMS; the text can be edited only while that is ticked.
    armEnable_ = form_->check(checkBox("armenable"), member(&PowerSupplyValues::arming_from_unit));
    addRow(form, armEnable_);
    // Bound to text slot kDisarmingMessage, the same slot as that row of the grid.
    disarmSms_ = form_->text(lineEdit("disarmsms", static_cast<int>(kPsuSentCharacters)),
                             [](PowerSupplyValues& values) -> std::string& { return values.texts[kDisarmingMessage]; });
    addRow(form, disarmSms_);
    connect(armEnable_, &QCheckBox::toggled, disarmSms_, &QWidget::setEnabled);
    // Disabled until loading ticks armEnable_; the toggled signal then enables it, since quiet
    // loading does not block signals.
    disarmSms_->setEnabled(false);
    // The disarm SMS is also a row of the message grid: each shows what the other stored.
    connect(form_, &FormBindings::edited, model_, &GridModel::reload);
    connect(model_, &GridModel::edited, form_, &FormBindings::load);
    addRow(form, form_->check(checkBox("dunarpanika"),
                              member(&PowerSupplyValues::loud_panic)));
    // Only form edits are forwarded here as the page's edits.
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    setFields();
}

void PowerSupplyPage::spread(const ConfigImage& image)
{
    // The grid is refreshed by the base class; the form needs its own load.
    GridPage::spread(image);
    form_->load();
}

void PowerSupplyPage::relabel()
{
    setFields();
}

void PowerSupplyPage::setFields()
{
    model_->setFields({slotTextField(&PowerSupplyValues::texts, kPsuSentCharacters)});
    model_->setHeaders(context_.headers("dunarsms", "Columns"), context_.headers("dunarsms", "Rows"));
    // The tooltip is reset with the other texts so it follows relabel.
    messages_->setToolTip(context_.text(ids::kPsuFailureHint));
}

}  // namespace lumtar
