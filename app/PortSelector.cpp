/*
 * Places the port combo box and the scan check box side by side; preselect puts a device name into
 * the box.
 */
#include "app/PortSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

namespace lumtar {

PortSelector::PortSelector(QWidget* parent) : QWidget(parent), ports_(new QComboBox(this)), scan_(new QCheckBox(this))
{
    ports_->setObjectName("Porty");
    ports_->setEditable(true);
    // Typed text stays only as the box's edit text and is never added to the list.
    ports_->setInsertPolicy(QComboBox::NoInsert);
    ports_->setMinimumContentsLength(14);
    ports_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    scan_->setObjectName("skan");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    layout->addWidget(ports_);
    layout->addWidget(scan_);
}

void PortSelector::preselect(const QString& device)
{
    // Only an exact match of the text selects a listed item.
    const int index = ports_->findText(device);
    if (index >= 0)
        ports_->setCurrentIndex(index);
    else
        ports_->setEditText(device);
}

}  // namespace lumtar
