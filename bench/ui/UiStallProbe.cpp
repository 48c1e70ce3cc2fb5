// Measures how long the window's event loop stalls while the module link works: a 5 ms timer
// notes the longest gap between two of its ticks while a session with lumtar-sim opens and
// idles, while the close command runs, and while the window closes with a session open.
//
//   UiStallProbe [path/to/lumtar-sim] [idle seconds]
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/CommandTable.h"
#include "app/DemoModule.h"
#include "app/LinkController.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "base/Catalogue.h"

namespace {

using namespace lumtar;


// Boxes would stop the measurement: they are printed and answered Yes.
class PrintingPrompter : public Prompter {
public:
    using Prompter::Prompter;
    void message(QWidget*, Icon, const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool question(QWidget*, Icon, const QString&, const QString&) override { return true; }
};

// Times every event the window's thread delivers: the longest single delivery and its receiver.
// A stall much longer than any delivery was the machine's (the thread did not get the
// processor), not the window's work.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // The event may delete its receiver (a deferred delete): name it beforehand.
        const char* className = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        const int type = event->type();
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        const qint64 took = timer.nsecsElapsed() / 1000;
        if (depth_ == 0 && took > longest_) {
            longest_ = took;
            what_ = QStringLiteral("%1 %2 (event %3)").arg(QString::fromLatin1(className), name).arg(type);
        }
        return result;
    }
    void restart()
    {
        longest_ = 0;
        what_.clear();
    }
    qint64 longest() const { return longest_; }
    const QString& what() const { return what_; }
    // Deliveries that run a loop of their own (the window's close) are not one event.
    void setNested(bool nested) { depth_ = nested ? 1 : 0; }

private:
    qint64 longest_ = 0;
    QString what_;
    int depth_ = 0;
};

class StallMeter {
public:
    static constexpr int kTickMs = 5;

    StallMeter()
    {
        timer_.setInterval(kTickMs);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
        });
    }

    void restart()
    {
        longest_ = 0;
        ticks_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 longest() const { return longest_; }
    long ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    long ticks_ = 0;
};

// The machine's own share: a plain thread that sleeps 5 ms at a time, away from Qt. Its
// longest gap is what any thread of this machine may suffer while the probe runs.
class SleepJitter {
public:
    SleepJitter()
        : thread_([this](std::stop_token stop) {
              auto last = std::chrono::steady_clock::now();
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(StallMeter::kTickMs));
                  const auto now = std::chrono::steady_clock::now();
                  const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
                  last = now;
                  std::int64_t seen = longest_.load();
                  while (gap > seen && !longest_.compare_exchange_weak(seen, gap)) {
                  }
              }
          })
    {
    }
    std::int64_t take() { return longest_.exchange(0); }

private:
    std::atomic<std::int64_t> longest_{0};
    std::jthread thread_;
};

// Runs the event loop until the condition holds or the time is up; false on time-out.
bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition() || elapsed.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    return condition();
}

void runFor(int ms)
{
    runUntil([] { return false; }, ms);
}

void report(const char* phase, const StallMeter& meter, TimingApplication& app, SleepJitter& jitter)
{
    std::printf("%-44s longest stall %4lld ms (%5ld ticks of %d ms); longest event %5.1f ms: %s; "
                "a plain thread's longest gap %lld ms\n",
                phase, static_cast<long long>(meter.longest()), meter.ticks(), StallMeter::kTickMs,
                app.longest() / 1000.0, qPrintable(app.what()), static_cast<long long>(jitter.take()));
    app.restart();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    const QString simulator = argc > 1 && argv[1][0] != 0 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMTAR_SIM);
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    constexpr int kSessionTimeoutMs = 20000;

    // The window keeps its language in the working folder: give it a folder of its own.
    QTemporaryDir dir;
    for (const char* file : {"data/smscenter.txt", "data/mmscdata.txt", "base/Lumtar.sil"})
        QFile::copy(QStringLiteral(LUMTAR_SOURCE_DIR "/") + file, dir.filePath(QFileInfo(file).fileName()));
    QDir::setCurrent(dir.path());

    Catalogue catalogue;
    PrintingPrompter prompter(catalogue);
    Tokno window(catalogue, prompter, Tokno::Options{});
    window.show();
    LinkController& link = window.link();

    // What the machine itself gives: the same window, no link.
    StallMeter meter;
    SleepJitter jitter;
    meter.restart();
    app.restart();
    runFor(idleSeconds * 1000);
    report(qPrintable(QStringLiteral("no link, window idle for %1 s").arg(idleSeconds)), meter, app, jitter);

    meter.restart();
    DemoModule demo(window);
    demo.start(simulator);
    if (!runUntil([&] { return link.sessionActive(); }, kSessionTimeoutMs)) {
        std::fprintf(stderr, "no session with %s\n", qPrintable(simulator));
        return 1;
    }
    report("simulator start, port open, session opening", meter, app, jitter);

    meter.restart();
    runFor(idleSeconds * 1000);
    report(qPrintable(QStringLiteral("session idling for %1 s").arg(idleSeconds)), meter, app, jitter);

    meter.restart();
    window.commands().action("open_comm")->trigger();
    runUntil([&] { return !link.closing(); }, kSessionTimeoutMs);
    report("close command (goodbye bytes, worker stop)", meter, app, jitter);

    window.commands().action("open_comm")->trigger();
    if (!runUntil([&] { return link.sessionActive(); }, kSessionTimeoutMs)) {
        std::fprintf(stderr, "no second session\n");
        return 1;
    }
    meter.restart();
    app.restart();
    jitter.take();
    app.setNested(true);
    QTimer::singleShot(0, &window, [&] { window.close(); });
    runUntil([&] { return !window.isVisible(); }, kSessionTimeoutMs);
    report("window close with a session open", meter, app, jitter);
    return 0;
}
