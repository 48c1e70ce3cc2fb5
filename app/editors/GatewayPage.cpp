/*
 * Gateway page: a form of a combo box, option checks, prefix edits and two gain sliders bound
 * through a ValueForm to GatewayValues, beside a one-column output phone grid over value slots.
 * The form and the grid each spread a fresh GatewayValues from the image to read it and gather the
 * whole struct back on edit, so they meet only through the image. spread reloads the grids, then
 * the form; relabel refills the outgoing list and the grid's field and headers.
 */
#include "app/editors/GatewayPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "config/ConfigImage.h"

namespace lumtar {

GatewayPage::GatewayPage(EditorContext& context, QWidget* parent)
    : GridPage("bramkatab", parent),
      context_(context),
      form_(new ValueForm<GatewayValues>([this] { return spread_gateway(context_.image()); },
                                         [this](const GatewayValues& values) { gather_gateway(context_.image(), values); },
                                         this)),
      model_(new Model(valueSlots<GatewayValues>(
                           kGatewayOutputPhones, [this] { return spread_gateway(context_.image()); },
                           [this](const GatewayValues& values) { gather_gateway(context_.image(), values); }),
                       Qt::Vertical))
{
    QFormLayout* form = addForm("gb_bramka", 0, 0);
    outgoing_ = form_->choice(comboBox("wychodzace"), member(&GatewayValues::outgoing_numbers));
    addRow(form, outgoing_);
    // Options are numbered from 1 in the control names: bramkaopcja1, bramkaopcja2 and so on. The
    // index is captured by value so each check binds to its own element.
    for (int option = 0; option < kGatewayOptionCount; ++option) {
        const QByteArray name = "bramkaopcja" + QByteArray::number(option + 1);
        addRow(form, form_->check(checkBox(name.constData()), [option](GatewayValues& values) -> bool& {
                   return values.options[static_cast<std::size_t>(option)];
               }));
    }
    addRow(form, form_->text(lineEdit("prefiksdodaj", static_cast<int>(kGatewayPrefixCharacters)),
                             member(&GatewayValues::prefix_add)));
    addRow(form, form_->text(lineEdit("prefiksusun", static_cast<int>(kGatewayPrefixCharacters)),
                             member(&GatewayValues::prefix_remove)));
    // addGain also stores the slider's value label, through its reference parameter, in micValue_
    // or earValue_.
    mic_ = addGain(form, "mic", &GatewayValues::microphone_gain, micValue_);
    ear_ = addGain(form, "ear", &GatewayValues::earpiece_gain, earValue_);
    // Form edits are re-emitted as page edits; grid edits are connected the same way inside
    // addGrid.
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    phones_ = addGrid("gb_outphones", "outphones", model_, 0, 1);
    // Fills the combo list and the grid field before any spread loads values into them.
    setFields();
}

QSlider* GatewayPage::addGain(QFormLayout* form, const char* name, int GatewayValues::*field, QLabel*& value)
{
    // The slider and its number label share one margin-free row widget, so the form treats them as
    // a single field.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, kGainMax);
    bar->setMinimumWidth(160);
    value = new QLabel(QStringLiteral("0"));
    value->setObjectName(QString::fromLatin1(name) + QStringLiteral("value"));
    // The label is wide enough for three digits, so it does not change width as the value grows.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    layout->addWidget(bar);
    layout->addWidget(value);
    // The label follows the position whether the user or the image moved the bar.
    connect(bar, &QSlider::valueChanged, value, qOverload<int>(&QLabel::setNum));
    form_->slider(bar, member(field));
    auto* caption = new QLabel;
    caption->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(name));
    caption->setBuddy(bar);
    // The caption is named and buddied as addRow would do it, but against the slider rather than
    // the row widget. addRow would name it after the unnamed row widget instead.
    form->addRow(caption, row);
    return bar;
}

void GatewayPage::spread(const ConfigImage& image)
{
    // The grids reload first, then the form re-reads its values from the image.
    GridPage::spread(image);
    form_->load();
}

void GatewayPage::relabel()
{
    setFields();
}

void GatewayPage::setFields()
{
    form_->quietly([this] {
        // clear() drops the index to -1 and addItems then selects item 0, so the old index is
        // saved and set again after the refill.
        const int current = outgoing_->currentIndex();
        outgoing_->clear();
        outgoing_->addItems(context_.headers("wychodzace", "Items"));
        outgoing_->setCurrentIndex(current);
    });
    // One text column over the slot's element of output_phones, limited to
    // kGatewayPhoneCharacters.
    model_->setFields({slotTextField(&GatewayValues::output_phones, kGatewayPhoneCharacters)});
    model_->setHeaders(context_.headers("outphones", "Columns"));
}

}  // namespace lumtar
