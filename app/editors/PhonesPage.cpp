/*
 * Edits the image's phone numbers in a one-column grid and its SMS centre number, typed into an
 * edit or picked from a list of known centres. Every grid read spreads the whole phone list from
 * the image and every write gathers the whole list back. The edit stores each user keystroke, and
 * pickCentre fills the edit and stores the picked number. spread refreshes the grid and the edit;
 * setFields sets the single text row and header at construction, on applyLayout and on relabel.
 */
#include "app/editors/PhonesPage.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

#include "app/editors/EditorContext.h"
#include "app/editors/FormControls.h"
#include "app/editors/GridFields.h"
#include "app/grid/GridView.h"
#include "base/SmsCentreFile.h"
#include "config/ConfigImage.h"
#include "config/PhoneSettings.h"

namespace lumtar {

PhonesPage::PhonesPage(EditorContext& context, const SmsCentreFile& centres, QWidget* parent)
    : GridPage("telefonytab", parent),
      context_(context),
      centreFile_(centres),
      model_(new Model({[this] { return phone_rows(context_.image()); },
                        [this](int phone) {
                            // A row past the spread list reads as an empty number.
                            const auto cells = spread_phones(context_.image());
                            return PhoneCell{static_cast<std::size_t>(phone) < cells.size() ? cells[static_cast<std::size_t>(phone)] : std::string()};
                        },
                        [this](int phone, const PhoneCell& cell) {
                            // One number is changed by spreading the full list, replacing that
                            // entry and gathering the list back; a row past the list changes
                            // nothing.
                            auto cells = spread_phones(context_.image());
                            if (static_cast<std::size_t>(phone) >= cells.size())
                                return;
                            cells[static_cast<std::size_t>(phone)] = cell.number;
                            gather_phones(context_.image(), cells);
                        }},
                       Qt::Vertical)),
      phones_(addGrid("gb_telefony", "telefony", model_, 0, 0))
{
    QFormLayout* form = addForm("gb_centrum", 0, 1);
    smsCentre_ = lineEdit("smscenter", static_cast<int>(kSmsCentreEditCharacters));
    addRow(form, smsCentre_);
    centres_ = new QListWidget;
    centres_->setObjectName(QStringLiteral("centrum"));
    for (const SmsCentreFile::Item& item : centreFile_.items())
        centres_->addItem(EditorContext::fromImage(item.text));
    form->addRow(centres_);

    // textEdited fires only for the user's typing, not for setText in spread or pickCentre, so
    // loading never stores.
    connect(smsCentre_, &QLineEdit::textEdited, this, [this](const QString& text) {
        gather_sms_centre(context_.image(), EditorContext::toImage(text));
        emit edited();
    });
    // Both a click and an activation of an entry pick it.
    connect(centres_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickCentre(centres_->row(item)); });
    connect(centres_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { pickCentre(centres_->row(item)); });
    setFields();
}

void PhonesPage::pickCentre(int item)
{
    // A row of -1 comes from an item not in the list.
    if (item < 0)
        return;
    const auto number = centreFile_.number_for_item(static_cast<std::size_t>(item));
    // An entry with no number leaves the edit and the image as they are.
    if (!number)
        return;
    // setText does not emit textEdited, so the number is stored explicitly next.
    smsCentre_->setText(EditorContext::fromImage(*number));
    gather_sms_centre(context_.image(), *number);
    emit edited();
}

void PhonesPage::applyLayout(const ModelLayout&)
{
    setFields();
}

void PhonesPage::spread(const ConfigImage& image)
{
    GridPage::spread(image);
    smsCentre_->setText(EditorContext::fromImage(spread_sms_centre(image)));
}

void PhonesPage::relabel()
{
    setFields();
}

void PhonesPage::setFields()
{
    model_->setFields({textField(&PhoneCell::number,
                                 CellFormat{.kind = CellKind::Text, .maxLength = static_cast<int>(kPhoneCellCharacters)})});
    model_->setHeaders(context_.headers("telefony", "Columns"));
}

}  // namespace lumtar
