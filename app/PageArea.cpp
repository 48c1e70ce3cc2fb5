/*
 * Keeps two tab widgets: start_ holds the start pages, the firmware page and the hidden Info page
 * until a configuration is shown, and info_ holds the editor pages. The first showConfiguration
 * call moves those start-time tabs to the end of info_ and hides start_. After that, whether info_
 * holds the firmware page tells which widget is live, and the Info and page-stepping calls act on
 * that one.
 */
#include "app/PageArea.h"

#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/FirmwarePage.h"
#include "app/InfoPage.h"

namespace lumtar {

namespace {

struct PageKey {
    QKeyCombination key;
    int step;
};

// Each key is paired with the step it passes to stepPage: +1 forward, -1 back.
constexpr PageKey kPageKeys[] = {
    {Qt::CTRL | Qt::Key_Tab, +1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
    {Qt::CTRL | Qt::Key_PageDown, +1},
    {Qt::CTRL | Qt::Key_PageUp, -1},
};

}  // namespace

PageArea::PageArea(QWidget* parent)
    : QWidget(parent),
      info_(new QTabWidget(this)),
      start_(new QTabWidget(this)),
      firmware_(new FirmwarePage),
      about_(new InfoPage)
{
    info_->setObjectName("info");
    info_->hide();
    start_->addTab(firmware_, QString());
    start_->addTab(about_, QString());
    start_->setTabVisible(start_->indexOf(about_), false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(info_);
    layout->addWidget(start_);
    addPageKeys();
}

void PageArea::addPageKeys()
{
    for (const PageKey& entry : kPageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
        // Window context lets the keys act wherever the focus is inside the window.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = entry.step] { stepPage(step); });
    }
}

void PageArea::stepPage(int step)
{
    QTabWidget* tabs = host();
    const int count = tabs->count();
    for (int index = tabs->currentIndex(), tried = 0; tried < count; ++tried) {
        // Adding count keeps the index non-negative: with 5 tabs, -1 from 0 gives (0 - 1 + 5) % 5
        // = 4, and +1 from 4 gives 0. At most count tries are made, so with no visible, enabled
        // tab the selection stays.
        index = (index + step + count) % count;
        if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

void PageArea::addEditorPage(QWidget* page)
{
    const int firmware = info_->indexOf(firmware_);
    // Before the first showConfiguration the firmware page is not in info_, so pages are appended;
    // after it, they go just before the firmware page.
    info_->insertTab(firmware < 0 ? info_->count() : firmware, page, QString());
}

void PageArea::addStartPage(QWidget* page)
{
    start_->insertTab(start_->indexOf(firmware_), page, QString());
    startPages_.push_back(page);
}

void PageArea::showConfiguration()
{
    if (!configurationShown()) {
        for (QWidget* page : startPages_)
            moveTab(page, info_);
        moveTab(firmware_, info_);
        moveTab(about_, info_);
        start_->hide();
    }
    info_->show();
}

bool PageArea::configurationShown() const
{
    return info_->indexOf(firmware_) >= 0;
}

void PageArea::showAbout()
{
    QTabWidget* tabs = host();
    tabs->setTabVisible(tabs->indexOf(about_), true);
    tabs->setCurrentWidget(about_);
}

void PageArea::hideAbout()
{
    QTabWidget* tabs = host();
    tabs->setTabVisible(tabs->indexOf(about_), false);
}

QTabWidget* PageArea::host() const
{
    return configurationShown() ? info_ : start_;
}

void PageArea::moveTab(QWidget* page, QTabWidget* to)
{
    const int index = start_->indexOf(page);
    const QString title = start_->tabText(index);
    const bool visible = start_->isTabVisible(index);
    start_->removeTab(index);
    const int added = to->addTab(page, title);
    // The tab keeps its title and its visibility, so a hidden Info tab stays hidden after the
    // move.
    to->setTabVisible(added, visible);
}

}  // namespace lumtar
