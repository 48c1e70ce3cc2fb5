/*
 * Builds the live-status group boxes shown on the accessory pages and fills them from view data on
 * each update. Every widget gets an object name, and captions start out showing their value's
 * object name. Displayed texts pass through uiText with the catalogue given to each display call.
 * The power-supply group looks fields up by name. The camera group fills a four-by-two table and
 * shows pictures, and the keypad group writes one column per display.
 */
#include "app/status/StatusSections.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/UiText.h"
#include "app/editors/OnlinePage.h"
#include "status/OnlineView.h"

namespace lumtar {

namespace {

constexpr const char* kUnitLabels[] = {"dunar_connect", "aku_off", "test_aku", "P1", "P2", "ac_time", "userpilot"};
constexpr const char* kUnitLamps[] = {"fail_noac",   "fail_achi",    "fail_low1", "fail_low2", "fail_outhi",
                                      "fail_akulow", "fail_akufail", "pilotA",    "pilotB",    "bateria"};
constexpr const char* kPictureButtons[] = {"Button1", "Button3", "Button4", "Button5"};
constexpr int kChannels = 4;

// Every cell gets an item up front because later updates call item(row, column)->setText directly,
// and QTableWidget::item returns null for a cell never given one. Editing is switched off.
QTableWidget* table(const char* name, int rows, int columns, QWidget* parent)
{
    auto* created = new QTableWidget(rows, columns, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            created->setItem(row, column, new QTableWidgetItem);
    return created;
}

// A caption beside a value, the caption named for the value (its text comes from the catalogue).
void addRow(QGridLayout* grid, int row, QWidget* value)
{
    // The caption is parented to the value's parent and named after it with _l, so a value named
    // aku_off gets a caption aku_off_l.
    auto* caption = new QLabel(value->objectName(), value->parentWidget());
    caption->setObjectName(value->objectName() + QStringLiteral("_l"));
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
}

}  // namespace

PowerSupplyStatusGroup::PowerSupplyStatusGroup(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("gb_dunar_status"));
    auto* grid = new QGridLayout(this);
    // Rows run labels first, then lamps: the 7 labels take rows 0-6 and the 10 lamps rows 7-16.
    int row = 0;
    for (const char* name : kUnitLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        labels_[name] = label;
        addRow(grid, row++, label);
    }
    for (const char* name : kUnitLamps) {
        auto* lamp = new LampWidget(QString::fromLatin1(name), this);
        lamps_[name] = lamp;
        addRow(grid, row++, lamp);
    }
}

void PowerSupplyStatusGroup::display(const std::vector<UnitField>& fields, const Catalogue& catalogue)
{
    for (const UnitField& field : fields) {
        // A field's name is searched among the labels first, then among the lamps. A name found in
        // neither is skipped.
        if (const auto label = labels_.find(field.name); label != labels_.end()) {
            // An empty text or Lamp::Unchanged leaves that part of the label as it was. A colour
            // is applied as a style sheet built from lamp_rgb.
            if (!field.text.empty())
                label->second->setText(uiText(catalogue, field.text));
            if (field.colour != Lamp::Unchanged) {
                const Rgb rgb = lamp_rgb(field.colour);
                label->second->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3)").arg(rgb.red).arg(rgb.green).arg(rgb.blue));
            }
        } else if (const auto lamp = lamps_.find(field.name); lamp != lamps_.end()) {
            lamp->second->light(field.colour);
        }
    }
}

QLabel* PowerSupplyStatusGroup::label(const std::string& name) const
{
    const auto found = labels_.find(name);
    // Null for a name not in the group.
    return found == labels_.end() ? nullptr : found->second;
}

LampWidget* PowerSupplyStatusGroup::lamp(const std::string& name) const
{
    const auto found = lamps_.find(name);
    return found == lamps_.end() ? nullptr : found->second;
}

CameraStatusGroup::CameraStatusGroup(QWidget* parent)
    : QGroupBox(parent),
      unit_(new QLabel(this)),
      cells_(table("mms_status", kChannels, 2, this)),
      picture_(new QLabel(this)),
      save_(new QPushButton(this))
{
    setObjectName(QStringLiteral("gb_mms_status"));
    unit_->setObjectName(QStringLiteral("mms_unit"));
    picture_->setObjectName(QStringLiteral("mmspic"));
    save_->setObjectName(QStringLiteral("savepic"));
    // Save stays disabled until showPicture has shown a picture.
    save_->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unit_);
    layout->addWidget(cells_);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < kChannels; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(kPictureButtons[i]));
        buttons->addWidget(button);
        // Button i emits picture number i + 1, so the first button asks for picture 1.
        connect(button, &QPushButton::clicked, this, [this, i] { emit pictureRequested(i + 1); });
    }
    buttons->addWidget(save_);
    connect(save_, &QPushButton::clicked, this, &CameraStatusGroup::saveRequested);
    layout->addLayout(buttons);
    layout->addWidget(picture_);
}

void CameraStatusGroup::display(const CameraView& view, const Catalogue& catalogue)
{
    unit_->setText(uiText(catalogue, view.unit));
    for (int channel = 0; channel < kChannels; ++channel)
        for (int column = 0; column < 2; ++column)
            cells_->item(channel, column)->setText(uiText(catalogue, view.cells[channel][column]));
}

bool CameraStatusGroup::showPicture(const QByteArray& jpeg)
{
    // Decoded with a JPEG format hint. On failure, the shown picture and the save button keep
    // their previous state.
    const QImage image = QImage::fromData(jpeg, "JPG");
    if (image.isNull())
        return false;
    picture_->setPixmap(QPixmap::fromImage(image));
    save_->setEnabled(true);
    return true;
}

KeypadStatusGroup::KeypadStatusGroup(QWidget* parent) : QGroupBox(parent), grid_(table("lcdonline", kRows, 2, this))
{
    setObjectName(QStringLiteral("gb_lcdonline"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
}

void KeypadStatusGroup::setCell(int row, int which, const QString& text)
{
    grid_->item(row, which)->setText(text);
}

void KeypadStatusGroup::display(int which, const KeypadColumn& column, const Catalogue& catalogue)
{
    // Rows from 0: communication, software, hardware, then the five measured values.
    setCell(0, which, uiText(catalogue, column.communication));
    // Values start at row 3, below the rows that showVersions fills, so the two kinds of update
    // never overwrite each other.
    for (std::size_t i = 0; i < column.values.size(); ++i)
        setCell(3 + static_cast<int>(i), which, uiText(catalogue, column.values[i]));
}

void KeypadStatusGroup::showVersions(int which, const QString& software, const QString& hardware)
{
    setCell(1, which, software);
    setCell(2, which, hardware);
}

}  // namespace lumtar
