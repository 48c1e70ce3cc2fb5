/*
 * Shows the progress of a data call as read-only plain-text lines in a fixed-size tool window.
 * Each message is turned into text through the catalogue when it is appended, so lines already in
 * the log keep the language they were written in. present sets the caption the same way before
 * centring the window.
 */
#include "app/modem/ModemWindow.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "app/UiText.h"
#include "base/MessageKeys.h"

namespace lumtar {

ModemWindow::ModemWindow(const Catalogue& catalogue, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      catalogue_(catalogue), log_(new QPlainTextEdit(this))
{
    setObjectName("Tmodemwin");
    log_->setObjectName("connectlog");
    log_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(log_);
    setFixedSize(kWidth, kHeight);
}

void ModemWindow::append(const Message& line)
{
    log_->appendPlainText(uiText(catalogue_, line));
}

void ModemWindow::clearLog()
{
    log_->clear();
}

void ModemWindow::present()
{
    setWindowTitle(uiText(catalogue_, ids::kModemWindowCaption));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString ModemWindow::logText() const
{
    return log_->toPlainText();
}

}  // namespace lumtar
