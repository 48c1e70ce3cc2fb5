#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/GuiLinkObserver.h"

namespace lumtar {
namespace {

// The window side of the bridge: records what arrived and on which thread.
class RecordingTarget : public LinkObserver {
public:
    void status(int, const Message& text) override { record(text.parts().front().literal); }
    void gauge_visible(bool) override {}
    void gauge(int) override {}
    void message_box(BoxKind, const Message&, const Message&) override {}
    bool question(BoxKind, const Message& title, const Message&) override
    {
        record("question " + title.parts().front().literal);
        return answer;
    }
    void waiting_for_module() override {}
    void session_opened(const SessionInfo& info) override { record("opened " + info.identity.version); }
    void session_ended() override {}

    void record(const std::string& what)
    {
        calls.push_back(what);
        threads.push_back(QThread::currentThread());
    }

    bool answer = true;
    std::vector<std::string> calls;
    std::vector<QThread*> threads;
};

Message literal(const char* text)
{
    return Message::text(text);
}

// Waits without running the window's events, so nothing queued is delivered meanwhile.
bool spinUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

// Declared after a worker thread that may wait on the bridge: should a check fail and the test
// return early, the thread is released before it is joined instead of hanging the test.
struct ReleaseOnExit {
    GuiLinkObserver& bridge;
    ~ReleaseOnExit() { bridge.abandon(); }
};

class GuiLinkObserverTest : public QObject {
    Q_OBJECT

private slots:
    void callsArriveOnTheWindowThreadInOrderAndQuestionsWaitForTheAnswer()
    {
        RecordingTarget target;
        GuiLinkObserver bridge(target);
        std::atomic<int> answer{-1};
        std::jthread worker([&] {
            bridge.status(0, literal("first"));
            SessionInfo info;
            info.identity.version = "3.71";
            bridge.session_opened(info);
            bridge.status(0, literal("second"));
            answer = bridge.question(BoxKind::Warning, literal("sure?"), literal(""));
            bridge.status(0, literal("third"));
        });
        ReleaseOnExit release{bridge};
        QTRY_COMPARE(target.calls.size(), std::size_t{5});
        worker.join();

        const std::vector<std::string> expected{"first", "opened 3.71", "second", "question sure?", "third"};
        QCOMPARE(target.calls, expected);
        for (QThread* thread : target.threads)
            QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(answer.load(), 1);
    }

    void abandonReleasesAWaitingQuestionWithNoAndNothingIsShown()
    {
        RecordingTarget target;
        GuiLinkObserver bridge(target);
        std::atomic<int> answer{-1};
        std::jthread worker([&] { answer = bridge.question(BoxKind::Warning, literal("sure?"), literal("")); });
        ReleaseOnExit release{bridge};
        QVERIFY(spinUntil([&] { return bridge.waiting() == 1; }));

        bridge.abandon();
        worker.join();
        QCOMPARE(answer.load(), 0);

        // Later questions do not wait at all; nothing reaches the window, also not the one
        // that was queued before.
        std::jthread late([&] { answer = bridge.question(BoxKind::Warning, literal("again?"), literal("")) ? 1 : 2; });
        late.join();
        QCOMPARE(answer.load(), 2);
        QCoreApplication::processEvents();
        QVERIFY(target.calls.empty());

        bridge.resume();
        std::jthread resumed([&] { answer = bridge.question(BoxKind::Warning, literal("now?"), literal("")); });
        ReleaseOnExit releaseResumed{bridge};
        QTRY_COMPARE(answer.load(), 1);
        QCOMPARE(target.calls, std::vector<std::string>{"question now?"});
    }
};

}  // namespace lumtar

QTEST_MAIN(lumtar::GuiLinkObserverTest)
#include "GuiLinkObserverTest.moc"
