/*
 * Lays out the info sheet as a centred vertical stack between two stretches: the product name in
 * bold at double size, the description label, the maker, then the version row and the Ok button.
 * makeLabel gives a label only an object name and no text. Only the version label and the button
 * are kept in members, for setVersion, version() and okButton().
 */
#include "app/InfoPage.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumtar {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

InfoPage::InfoPage(QWidget* parent)
    : QWidget(parent), version_(makeLabel(this, "wersja_info")), ok_(new QPushButton(this))
{
    setObjectName("InfoSheet");
    ok_->setObjectName("okinfo");

    // The product and maker names are marks, not translated texts.
    auto* product = new QLabel(QStringLiteral("Lumtar GSM"), this);
    QFont large = product->font();
    // Doubles the label's default point size, for example from 9 pt to 18 pt.
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    product->setFont(large);
    auto* maker = new QLabel(QStringLiteral("KORVO elektronik"), this);

    auto* versionRow = new QHBoxLayout;
    // Stretches on both sides centre the caption and the version together as one row.
    versionRow->addStretch();
    versionRow->addWidget(makeLabel(this, "Label_wersja"));
    versionRow->addWidget(version_);
    versionRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(makeLabel(this, "Label_opis"), 0, Qt::AlignHCenter);
    layout->addWidget(maker, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addLayout(versionRow);
    layout->addSpacing(16);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void InfoPage::setVersion(const QString& version)
{
    version_->setText(version);
}

QString InfoPage::version() const
{
    return version_->text();
}

}  // namespace lumtar
