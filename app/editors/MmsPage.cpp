/*
 * Builds the MMS page from grids and a form that all work on one MmsValues record: reads call
 * spread_mms on the editor's configuration image, and writes hand a whole MmsValues to gather_mms.
 * The grid models get slot records from slotRecords, the form binds check boxes and spin boxes to
 * members, and the provider radio buttons come from the operator list and write the provider
 * themselves. setFields fills videoInputs_, which both spreadValues and gatherValues pass along,
 * so it runs at the end of construction and again on relabel. spread refreshes the grids, then the
 * form, the provider choice and the sequence group's visibility.
 */
#include "app/editors/MmsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "base/MmsOperatorsFile.h"
#include "config/ConfigImage.h"

namespace lumtar {

namespace {

// A check box column over element `column` of an array member of the slot's channel.
template <std::size_t N>
GridField<MmsPage::Slot> maskField(std::array<std::array<bool, N>, kMmsChannels> MmsValues::*masks, std::size_t column)
{
    // Every row gets a check box. The getter indexes the member array first by the slot's index
    // (its channel) and then by the fixed column, so one call per column covers a whole row; for
    // example column 2 of slot 3 reads (values.*masks)[3][2].
    return {[](int) { return CellFormat{.kind = CellKind::Check}; },
            [masks, column](const MmsPage::Slot& slot, int) {
                // slot.index is cast to an unsigned index; the grids that use this field are built
                // with kMmsChannels slots, so it stays within the outer array.
                return QVariant((slot.values.*masks)[static_cast<std::size_t>(slot.index)][column]);
            },
            [masks, column](MmsPage::Slot& slot, const QVariant& value) {
                (slot.values.*masks)[static_cast<std::size_t>(slot.index)][column] = value.toBool();
            }};
}

}  // namespace

// The form and all five models are created in the initialiser list, so they exist before addGrid
// and setFields use them. The mask and headline grids have one slot per channel, the e-mail grid
// one per address, and the sequence grid one per picture laid out horizontally.
MmsPage::MmsPage(EditorContext& context, const MmsOperatorsFile& operators, QWidget* parent)
    : GridPage("mmstab", parent),
      context_(context),
      operators_(operators),
      form_(new ValueForm<MmsValues>([this] { return spreadValues(); },
                                     [this](const MmsValues& values) { gatherValues(values); }, this)),
      activationModel_(new Model(slotRecords(kMmsChannels), Qt::Vertical)),
      sendModel_(new Model(slotRecords(kMmsChannels), Qt::Vertical)),
      headlineModel_(new Model(slotRecords(kMmsChannels), Qt::Vertical)),
      emailModel_(new Model(slotRecords(kMmsEmails), Qt::Vertical)),
      sequenceModel_(new Model(slotRecords(kMmsPictures), Qt::Horizontal))
{
    // Only the activation, send and sequence views are kept, for the accessors; the headline and
    // e-mail views are reached through their models alone.
    activation_ = addGrid("gb_mms_aktywacja", "mms_act", activationModel_, 0, 0, 2);
    send_ = addGrid("gb_mms_wysylanie", "mms_send", sendModel_, 1, 0);
    addGrid("gb_mms_naglowki", "mms_head", headlineModel_, 1, 1);
    addGrid("gb_mms_email", "mms_email", emailModel_, 2, 0);

    QFormLayout* settings = addForm("gb_mms", 2, 1);
    // The option boxes are named mms_options1, mms_options2 and so on, and each is bound by
    // reference to options[option]. Only the sequence option's box also reruns showSequence, which
    // reads the option back from the image rather than from the box.
    for (int option = 0; option < kMmsOptionCount; ++option) {
        const QByteArray name = "mms_options" + QByteArray::number(option + 1);
        QCheckBox* box = form_->check(checkBox(name.constData()), [option](MmsValues& values) -> bool& {
            return values.options[static_cast<std::size_t>(option)];
        });
        addRow(settings, box);
        if (option == kMmsSequenceOption)
            connect(box, &QCheckBox::toggled, this, &MmsPage::showSequence);
    }
    // Counter, quality and lock spin boxes take their ranges from the named limits and show a unit
    // suffix where one is given.
    addRow(settings, form_->spin(spinBox("mms_licznik", kMmsCounterLimit), member(&MmsValues::counter_limit)));
    addRow(settings, form_->spin(spinBox("mms_jakosc", kMmsQuality, QStringLiteral(" %")), member(&MmsValues::quality)));
    addRow(settings, form_->spin(spinBox("mms_blokada", kMmsLockMinutes, QStringLiteral(" min")),
                                 member(&MmsValues::lock_minutes)));
    // One test-picture box per video input, labelled CH1, CH2 and so on, all on a single
    // margin-less row that goes into the form as one row.
    auto* pictures = new QWidget;
    pictures->setObjectName(QStringLiteral("mms_test"));
    auto* row = new QHBoxLayout(pictures);
    row->setContentsMargins(0, 0, 0, 0);
    for (int input = 0; input < kMmsVideoInputs; ++input) {
        const QByteArray name = "mms_test" + QByteArray::number(input + 1);
        QCheckBox* box = form_->check(checkBox(name.constData()), [input](MmsValues& values) -> bool& {
            return values.test_pictures[static_cast<std::size_t>(input)];
        });
        box->setText(QStringLiteral("CH") + QString::number(input + 1));
        row->addWidget(box);
    }
    addRow(settings, pictures);
    // The provider buttons get their own form at row 3, column 0, beside the sequence grid.
    buildProviders(addForm("mms_center", 3, 0));
    sequence_ = addGrid("gb_mms_sekwencja", "mms_seq", sequenceModel_, 3, 1);
    // Edits in the bound controls count as edits of the page.
    connect(form_, &FormBindings::edited, this, &EditorPage::edited);
    // Fields and headers are set last, once every model and grid exists.
    setFields();
}

// Button ids follow the operator list's order from 0, so clicking button k stores provider = k.
// The radio buttons are not bound through form_, so the handler reads the whole record, changes
// the provider, writes it back and emits edited itself.
void MmsPage::buildProviders(QFormLayout* form)
{
    providers_ = new QButtonGroup(this);
    int index = 0;
    for (const MmsOperatorsFile::Operator& entry : operators_.operators()) {
        auto* button = new QRadioButton(EditorContext::fromImage(entry.name));
        providers_->addButton(button, index++);
        form->addRow(button);
    }
    connect(providers_, &QButtonGroup::idClicked, this, [this](int provider) {
        MmsValues values = spreadValues();
        values.provider = provider;
        gatherValues(values);
        emit edited();
    });
}

// Makes count slots whose reads and writes go through spreadValues and gatherValues, so every grid
// sees the image's current values.
GridRecords<MmsPage::Slot> MmsPage::slotRecords(int count)
{
    return valueSlots<MmsValues>(count, [this] { return spreadValues(); },
                                 [this](const MmsValues& values) { gatherValues(values); });
}

MmsValues MmsPage::spreadValues() const
{
    // Passes the current translated video input names, which setFields must have filled first.
    return spread_mms(context_.image(), operators_.operators(), videoInputs_);
}

void MmsPage::gatherValues(const MmsValues& values)
{
    gather_mms(context_.image(), values, operators_.operators(), videoInputs_);
}

void MmsPage::spread(const ConfigImage& image)
{
    // The base class refreshes the grids and the form reloads its controls before the provider is
    // looked at.
    GridPage::spread(image);
    form_->load();
    const int provider = spreadValues().provider;
    // If the stored provider has a button, it is checked. If not (say provider 5 with three
    // operators), the checked button is cleared instead: an exclusive group will not uncheck its
    // checked button, so exclusivity is turned off just for that step.
    if (QAbstractButton* button = providers_->button(provider)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = providers_->checkedButton()) {
        providers_->setExclusive(false);
        checked->setChecked(false);
        providers_->setExclusive(true);
    }
    // Runs after the new image is spread so the sequence group matches its option.
    showSequence();
}

void MmsPage::showSequence()
{
    // Reads the option from the image and shows or hides the whole group box, not just the grid.
    const bool shown = spreadValues().options[static_cast<std::size_t>(kMmsSequenceOption)];
    group("gb_mms_sekwencja")->setVisible(shown);
}

void MmsPage::relabel()
{
    setFields();
}

void MmsPage::setFields()
{
    // Rebuilds the video input names in the current language; the sequence grid's choices and the
    // values passed to spread_mms and gather_mms both use them.
    videoInputs_ = list_texts(video_input_list(), [this](int ids) { return context_.text(ids).toStdString(); });
    const QStringList inputs = EditorContext::list(videoInputs_);

    std::vector<GridField<Slot>> activation;
    // One mask column per activation column; the send grid is built the same way with its own
    // column count.
    for (std::size_t column = 0; column < kMmsActivationColumns; ++column)
        activation.push_back(maskField(&MmsValues::activation, column));
    activationModel_->setFields(std::move(activation));
    activationModel_->setHeaders(context_.headers("mms_act", "Columns"), context_.headers("mms_act", "Rows"));

    std::vector<GridField<Slot>> send;
    for (std::size_t column = 0; column < kMmsSendColumns; ++column)
        send.push_back(maskField(&MmsValues::send, column));
    sendModel_->setFields(std::move(send));
    // The send and headline grids take their row headers from mms_act, since their rows are the
    // same channels as the activation grid.
    sendModel_->setHeaders(context_.headers("mms_send", "Columns"), context_.headers("mms_act", "Rows"));

    headlineModel_->setFields({slotTextField(&MmsValues::headlines, kMmsHeadlineCharacters)});
    headlineModel_->setHeaders(context_.headers("mms_head", "Columns"), context_.headers("mms_act", "Rows"));
    emailModel_->setFields({slotTextField(&MmsValues::emails, kMmsEmailCharacters)});
    emailModel_->setHeaders(context_.headers("mms_email", "Columns"), context_.headers("mms_email", "Rows"));

    // Seconds for each picture of the sequence, limited to kMmsSequenceSeconds and indexed by the
    // slot's picture number.
    GridField<Slot> time{[](int) {
                             return CellFormat{.kind = CellKind::Spin, .minimum = kMmsSequenceSeconds.min,
                                               .maximum = kMmsSequenceSeconds.max};
                         },
                         [](const Slot& slot, int) {
                             return QVariant(slot.values.sequence_seconds[static_cast<std::size_t>(slot.index)]);
                         },
                         [](Slot& slot, const QVariant& value) {
                             slot.values.sequence_seconds[static_cast<std::size_t>(slot.index)] = value.toInt();
                         }};
    // The choice list captures the input names as they stand in this call to setFields, so a
    // relabel must rebuild this field. Values go through EditorContext::fromList and toList
    // between the stored string and the shown text.
    GridField<Slot> input{[inputs](int) { return CellFormat{.kind = CellKind::List, .choices = inputs}; },
                          [](const Slot& slot, int) {
                              return QVariant(EditorContext::fromList(slot.values.sequence_inputs[static_cast<std::size_t>(slot.index)]));
                          },
                          [](Slot& slot, const QVariant& value) {
                              slot.values.sequence_inputs[static_cast<std::size_t>(slot.index)] =
                                  EditorContext::toList(value.toString());
                          }};
    sequenceModel_->setFields({std::move(time), std::move(input)});
    sequenceModel_->setHeaders(context_.headers("mms_seq", "Columns"), context_.headers("mms_seq", "Rows"));
}

}  // namespace lumtar
