/*
 * Builds the live-status page: a row of twelve numbered lamps, a read-only one-column table with
 * kRows rows, a signal bar and the direct-command widgets. The page sends nothing itself; its
 * buttons and boxes only emit signals for others to act on. Lamps and their number labels are
 * always shown or hidden together through setLampVisible, and lamps change colour only through
 * LampWidget::light.
 */
#include "app/editors/OnlinePage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "status/DirectCommands.h"

namespace lumtar {

namespace {

// Side of each square lamp, in pixels.
constexpr int kLampSize = 16;
// Lamps 4 to 7 (inputs 5 to 8) are the ones showExpanderLamps switches.
constexpr int kExpanderFirst = 4;  // lamp index of input 5
constexpr int kExpanderLamps = 4;

// Sets only the object name; the button's text is not set here.
QPushButton* button(const char* name, QWidget* parent)
{
    auto* created = new QPushButton(parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QCheckBox* checkBox(std::string_view name, QWidget* parent)
{
    auto* created = new QCheckBox(parent);
    // The name is copied with its length, since a string_view's data need not end in a null.
    created->setObjectName(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    // The box names are fixed marks, shown as they are.
    created->setText(created->objectName());
    return created;
}

}  // namespace

LampWidget::LampWidget(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    setFixedSize(kLampSize, kLampSize);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
}

// Lamp::Unchanged returns before anything is touched. Otherwise lamp_rgb gives the colour, which
// is stored for colour() and painted into the Window role; the constructor's setAutoFillBackground
// makes that role fill the frame.
void LampWidget::light(Lamp lamp)
{
    if (lamp == Lamp::Unchanged)
        return;
    const Rgb rgb = lamp_rgb(lamp);
    colour_ = QColor(rgb.red, rgb.green, rgb.blue);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, colour_);
    setPalette(shade);
}

// The table is created in the initialiser list; every row then gets an empty item so item(row, 0)
// is never null, and editing is switched off.
OnlinePage::OnlinePage(QWidget* parent) : EditorPage(parent), grid_(new QTableWidget(kRows, 1, this))
{
    setObjectName(QStringLiteral("onlinetab"));
    grid_->setObjectName(QStringLiteral("online"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < kRows; ++row)
        grid_->setItem(row, 0, new QTableWidgetItem);
    signal_ = new QProgressBar(this);
    signal_->setObjectName(QStringLiteral("netlevel"));
    // The signal bar runs from 0 to kMostSignal and starts empty.
    signal_->setRange(0, kMostSignal);
    signal_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildLamps());
    layout->addWidget(grid_);
    layout->addWidget(signal_);
    layout->addWidget(buildCommands());
}

QWidget* OnlinePage::buildLamps()
{
    auto* row = new QWidget(this);
    auto* lamps = new QHBoxLayout(row);
    // Lamps 0 to 11 are named in1 to in12, and each number label is the lamp's buddy.
    for (int i = 0; i < kInputs; ++i) {
        lamps_[i] = new LampWidget(QStringLiteral("in%1").arg(i + 1), row);
        numbers_[i] = new QLabel(QString::number(i + 1), row);
        numbers_[i]->setBuddy(lamps_[i]);
        lamps->addWidget(numbers_[i]);
        lamps->addWidget(lamps_[i]);
        // Lamps 9..12 belong to the keypad displays and show once one reports.
        setLampVisible(i, i < 8);
    }
    lamps->addStretch();
    return row;
}

QWidget* OnlinePage::buildCommands()
{
    auto* commands = new QWidget(this);
    auto* grid = new QGridLayout(commands);
    QPushButton* setTime = button("settime", commands);
    QPushButton* setPin = button("setpin", commands);
    QPushButton* restart = button("kodyrestart", commands);
    // Made in reading order, which Tab follows: the text, then its Send button.
    smsText_ = new QLineEdit(commands);
    smsText_->setObjectName(QStringLiteral("smsonline"));
    smsText_->setMaxLength(static_cast<int>(kSmsTextLength));
    sendSms_ = button("sendsms", commands);
    // Send starts disabled.
    sendSms_->setEnabled(false);
    grid->addWidget(setTime, 0, 0);
    grid->addWidget(setPin, 0, 1);
    grid->addWidget(restart, 0, 2);
    grid->addWidget(smsText_, 1, 0, 1, 2);
    grid->addWidget(sendSms_, 1, 2);
    auto* boxes = new QHBoxLayout;
    // Box index is the bit position in kOutputBoxes; any output box emits outputsClicked(false),
    // and the ring box below emits true.
    for (std::size_t bit = 0; bit < kOutputBoxes.size(); ++bit) {
        outputs_[bit] = checkBox(kOutputBoxes[bit], commands);
        boxes->addWidget(outputs_[bit]);
        connect(outputs_[bit], &QCheckBox::clicked, this, [this] { emit outputsClicked(false); });
    }
    ring_ = checkBox(kRingBox, commands);
    boxes->addWidget(ring_);
    connect(ring_, &QCheckBox::clicked, this, [this] { emit outputsClicked(true); });
    grid->addLayout(boxes, 2, 0, 1, 3);
    connect(setTime, &QPushButton::clicked, this, &OnlinePage::setTimeRequested);
    connect(setPin, &QPushButton::clicked, this, &OnlinePage::setPinRequested);
    connect(sendSms_, &QPushButton::clicked, this, &OnlinePage::sendSmsRequested);
    connect(restart, &QPushButton::clicked, this, &OnlinePage::restartCodesRequested);
    return commands;
}

void OnlinePage::spread(const ConfigImage&)
{
}

void OnlinePage::showExpanderLamps(bool visible)
{
    // Switches indices 4 to 7 only, leaving every other lamp as it is.
    for (int i = kExpanderFirst; i < kExpanderFirst + kExpanderLamps; ++i)
        setLampVisible(i, visible);
}

void OnlinePage::setLampVisible(int index, bool visible)
{
    lamps_[index]->setVisible(visible);
    numbers_[index]->setVisible(visible);
}

}  // namespace lumtar
