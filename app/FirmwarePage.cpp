/*
 * Builds the firmware page's widgets and layout; no handlers are connected here. Every button
 * starts disabled, the save button is also hidden, and the file list is disabled and read-only.
 * Each widget and label gets an object name. The buttons and labels are created without text, and
 * the file list's header captions start empty. The page is laid out in two parts: the file and
 * program groups side by side on top, and below them the file list and the log, each under its own
 * label.
 */
#include "app/FirmwarePage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumtar {

namespace {

// Buttons are created without a caption and start disabled.
QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setEnabled(false);
    return button;
}

// The label gets only an object name; its text is not set here.
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

FirmwarePage::FirmwarePage(QWidget* parent)
    : QWidget(parent),
      openFlash_(makeButton(this, "openflash")),
      serverList_(makeButton(this, "serwer")),
      saveFlash_(makeButton(this, "writeflashfile")),
      chipWrite_(makeButton(this, "chipwrite")),
      programUpdate_(makeButton(this, "WWW")),
      fileList_(new QTableWidget(kListRows, kListColumns, this)),
      log_(new QPlainTextEdit(this)),
      serverAddress_(new QLineEdit(this))
{
    setObjectName("flash");
    // The save button keeps its place in the grid but stays hidden until something shows it.
    saveFlash_->hide();

    fileList_->setObjectName("flashe");
    fileList_->setEnabled(false);
    // Only whole single rows can be selected, and cells cannot be edited.
    fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList_->verticalHeader()->hide();
    // The header row is filled when a list arrives from the server.
    fileList_->setHorizontalHeaderLabels(QStringList(kListColumns, QString()));
    fileList_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows are six pixels taller than the list's font line height.
    fileList_->verticalHeader()->setDefaultSectionSize(fileList_->fontMetrics().height() + 6);

    log_->setObjectName("memo");
    log_->setReadOnly(true);
    // The scroll bar is kept visible even while the log is short.
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* file = new QGroupBox(this);
    file->setObjectName("GroupBox_flash");
    auto* fileLayout = new QGridLayout(file);
    fileLayout->addWidget(openFlash_, 0, 0);
    fileLayout->addWidget(serverList_, 0, 1);
    // The long captions take a row of their own, so that the program's update button beside
    // this group keeps its whole caption in every language.
    fileLayout->addWidget(chipWrite_, 1, 0, 1, 2);
    fileLayout->addWidget(saveFlash_, 2, 0, 1, 2);

    auto* program = new QGroupBox(this);
    program->setObjectName("GroupBox_program");
    auto* programLayout = new QVBoxLayout(program);
    programLayout->addWidget(programUpdate_);
    serverAddress_->setObjectName("serweradres");
    QLabel* serverLabel = makeLabel(this, "Label_serweradres");
    // The buddy makes the label's mnemonic move focus to the address field.
    serverLabel->setBuddy(serverAddress_);
    programLayout->addWidget(serverLabel);
    programLayout->addWidget(serverAddress_);
    programLayout->addStretch();

    auto* groups = new QHBoxLayout;
    // The file group takes the spare width (stretch 1), while the program group keeps its natural
    // width.
    groups->addWidget(file, 1);
    groups->addWidget(program);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(makeLabel(this, "Label_flashe"));
    // The file list and the log share the spare height three parts to two.
    layout->addWidget(fileList_, 3);
    layout->addWidget(makeLabel(this, "Label_memo"));
    layout->addWidget(log_, 2);
}

}  // namespace lumtar
