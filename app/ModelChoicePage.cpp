/*
 * Builds the page that starts a new configuration: radio buttons for the menu entries with an OK
 * button on the left, and a read-only table of models on the right. Each button's id in the button
 * group is its position in the choice box, and chosen() turns the checked id back into an entry
 * through choice_entry. Pressing OK emits accepted with that entry, while showModel and check move
 * the checked button without emitting anything.
 */
#include "app/ModelChoicePage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/UiText.h"
#include "base/ModelTable.h"

namespace lumtar {

namespace {

enum ModelColumn { kName, kPhones, kInputs, kOutputs, kColumnCount };

// Numbers are right-aligned by default and the name column passes left alignment. The table takes
// ownership of the new item through setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

}  // namespace

ModelChoicePage::ModelChoicePage(QWidget* parent)
    : QWidget(parent),
      choice_(new QButtonGroup(this)),
      ok_(new QPushButton(this)),
      models_(new QTableWidget(kModelCount, kColumnCount, this))
{
    setObjectName("modultab");

    auto* group = new QGroupBox(this);
    group->setObjectName("moduly");
    auto* groupLayout = new QVBoxLayout(group);
    for (int index = 0; index < kMenuEntryCount; ++index) {
        // The buttons are the group's direct children in choice order: the catalogue's item
        // list names them in that order.
        auto* button = new QRadioButton(fromUtf8(std::string(choice_entry(index)->choice_name)), group);
        // The id given here is what checkedId returns, so button ids and choice positions stay
        // equal.
        choice_->addButton(button, index);
        groupLayout->addWidget(button);
    }
    // One button is checked from the start, so chosen() has a checked id before the user picks
    // anything.
    choice_->button(0)->setChecked(true);

    ok_->setObjectName("modultyp");
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (const MenuEntry* entry = chosen())
            emit accepted(*entry);
    });

    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addWidget(ok_);
    left->addStretch();

    auto* hint = new QLabel(this);
    hint->setObjectName("Label_modul");
    hint->setWordWrap(true);
    fillModels();

    auto* right = new QVBoxLayout;
    right->addWidget(hint);
    right->addWidget(models_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

void ModelChoicePage::fillModels()
{
    models_->setObjectName("modele");
    models_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    models_->setSelectionMode(QAbstractItemView::NoSelection);
    models_->setFocusPolicy(Qt::NoFocus);
    models_->verticalHeader()->hide();
    models_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each model goes into the row equal to its code, so codes are used as row numbers among the
    // kModelCount rows made in the constructor.
    for (const ModelInfo& model : model_table()) {
        models_->setItem(model.code, kName, cell(fromUtf8(std::string(model.name)), Qt::AlignLeft | Qt::AlignVCenter));
        models_->setItem(model.code, kPhones, cell(QString::number(model.phones)));
        models_->setItem(model.code, kInputs, cell(QString::number(model.inputs)));
        models_->setItem(model.code, kOutputs, cell(QString::number(model.outputs)));
    }
}

const MenuEntry* ModelChoicePage::chosen() const
{
    return choice_entry(choice_->checkedId());
}

void ModelChoicePage::check(int choiceIndex)
{
    if (QAbstractButton* button = choice_->button(choiceIndex))
        button->setChecked(true);
}

void ModelChoicePage::showModel(int code, bool psVariant)
{
    // Each matching entry is checked in turn, so in the exclusive button group the last match
    // stays checked. With no match, the current choice is kept.
    for (const MenuEntry& entry : menu_entries())
        if (entry.code == code && entry.ps_variant == psVariant)
            check(entry.choice_index);
}

}  // namespace lumtar
