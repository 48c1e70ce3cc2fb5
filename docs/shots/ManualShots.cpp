// Makes the user manual's pictures of the main window: the window is rendered offscreen in
// English, page by page, and each page is saved as a small PNG in the folder given.
//
//   lumtar-manual-shots FOLDER [--sim PATH]
//
// With --sim the window first opens a simulated module (lumtar-sim at PATH), so that the live
// pages show values. Exit status 1 when a page cannot be shown or a picture comes out larger
// than the manual allows, 2 for bad usage.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandTable.h"
#include "app/DemoModule.h"
#include "app/EditorPages.h"
#include "app/FirmwarePage.h"
#include "app/LinkController.h"
#include "app/ModelController.h"
#include "app/PageArea.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "base/Catalogue.h"

namespace {

using lumtar::EditorPages;

constexpr int kEnglish = 2;
constexpr qint64 kLargestPicture = 80 * 1024;
constexpr int kSessionWaitMs = 20000;
constexpr int kLiveValuesMs = 8000;
constexpr const char* kDataFiles[] = {"data/smscenter.txt", "data/mmscdata.txt", "base/Lumtar.sil"};

// A model with every kind of page: options 2, 1-Wire temperatures and GPRS beside the rest.
constexpr const char* kModelCommand = "Vexa40PLUS1";

struct EditorShot {
    const char* file;
    EditorPages::Page page;
};

constexpr EditorShot kEditorShots[] = {
    {"phones.png", EditorPages::Page::Phones},       {"inputs.png", EditorPages::Page::ExtendedInputs},
    {"outputs.png", EditorPages::Page::OutputGrid},  {"options.png", EditorPages::Page::Options},
    {"options2.png", EditorPages::Page::Options2},   {"events.png", EditorPages::Page::Events},
    {"online.png", EditorPages::Page::Online},
};

// Prints what a box would tell and declines every question: a picture run is never held up.
class SilentPrompter : public lumtar::Prompter {
public:
    using Prompter::Prompter;
    void message(QWidget*, Icon, const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool question(QWidget*, Icon, const QString&, const QString&) override { return false; }
    bool retry(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> text(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

void settle(int ms = 50)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Waits at most the time given for the condition.
template <typename Condition>
bool waitFor(Condition condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        settle(20);
    return condition();
}

// The window with each colour channel cut to 16 levels: the few colours left fit a palette
// image, which keeps the picture small, and the eye sees no difference on a window.
QImage posterized(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = line[x] & 0xFFF0F0F0u;
    }
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

bool save(lumtar::Tokno& window, const QDir& folder, const char* name)
{
    settle();
    const QImage picture = posterized(window.grab().toImage());
    const QString path = folder.filePath(QString::fromLatin1(name));
    QImageWriter writer(path, "png");
    writer.setQuality(0);  // the strongest compression
    if (!writer.write(picture)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    const qint64 size = QFileInfo(path).size();
    std::printf("%s\t%lld bytes\n", qPrintable(path), static_cast<long long>(size));
    if (size > kLargestPicture) {
        std::fprintf(stderr, "%s: larger than %lld bytes\n", qPrintable(path), static_cast<long long>(kLargestPicture));
        return false;
    }
    return true;
}

// Selects a page in whichever tab control holds it; false when it is no visible tab.
bool select(lumtar::Tokno& window, QWidget* page)
{
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int index = tabs->indexOf(page);
        if (index >= 0 && tabs->isTabVisible(index) && tabs->isVisible()) {
            tabs->setCurrentIndex(index);
            return true;
        }
    }
    std::fprintf(stderr, "page %s is not shown\n", qPrintable(page->objectName()));
    return false;
}

bool copyDataFiles(const QDir& to)
{
    for (const char* source : kDataFiles) {
        const QString from = QStringLiteral(LUMTAR_SOURCE_DIR "/") + QString::fromLatin1(source);
        if (!QFile::copy(from, to.filePath(QFileInfo(from).fileName()))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
            return false;
        }
    }
    return true;
}

bool shootAll(lumtar::Tokno& window, const QDir& folder, lumtar::DemoModule* demo)
{
    bool good = select(window, window.findChild<QWidget*>(QStringLiteral("modultab"))) &&
                save(window, folder, "module-choice.png");
    window.commands().action("Oprogramie1")->trigger();
    good = save(window, folder, "about.png") && good;
    window.pages().hideAbout();
    if (demo) {
        if (!waitFor([&window] { return window.link().sessionActive(); }, kSessionWaitMs)) {
            std::fprintf(stderr, "the simulated module did not answer: %s\n", qPrintable(window.status().text(0)));
            return false;
        }
        settle(kLiveValuesMs);
    }
    window.commands().action(kModelCommand)->trigger();
    for (const EditorShot& shot : kEditorShots)
        good = select(window, window.models().editors().page(shot.page)) && save(window, folder, shot.file) && good;
    return select(window, window.pages().firmware()) &&
           save(window, folder, "firmware.png") && good;
}

}  // namespace

int main(int argc, char** argv)
{
    // No display is needed, nor wanted: the pictures must not depend on the desktop's theme.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool withSim = arguments.size() == 4 && arguments[2] == QStringLiteral("--sim");
    if (arguments.size() != 2 && !withSim) {
        std::fprintf(stderr, "usage: lumtar-manual-shots FOLDER [--sim PATH]\n");
        return 2;
    }
    const QDir folder(QFileInfo(arguments[1]).absoluteFilePath());
    QTemporaryDir work;
    if (!QDir().mkpath(folder.path()) || !work.isValid() || !copyDataFiles(QDir(work.path())) ||
        !QDir::setCurrent(work.path()))
        return 1;

    lumtar::Catalogue catalogue;
    SilentPrompter prompter(catalogue);
    lumtar::Tokno::Options options;
    options.language = kEnglish;
    lumtar::Tokno window(catalogue, prompter, options);
    window.show();
    settle();
    std::unique_ptr<lumtar::DemoModule> demo;
    if (withSim) {
        demo = std::make_unique<lumtar::DemoModule>(window);
        demo->start(arguments[3]);
    }
    return shootAll(window, folder, demo.get()) ? 0 : 1;
}
