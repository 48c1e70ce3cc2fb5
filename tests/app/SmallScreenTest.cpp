/*
 * Checks how the main window is placed and sized on screens of other sizes and scales, on the
 * offscreen platform with three screens that main describes in a JSON file before the application
 * exists. placeWindow is tested alone, from a table of available areas and wanted sizes. The other
 * two tests start the window, move it onto a named screen and compare its size, position and
 * scroll ranges with wantedSize(). Each test runs between init(), which enters the fixture with
 * its data files, and cleanup(), which leaves it.
 */
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

#include "WindowTestSupport.h"
#include "app/PageArea.h"
#include "app/WindowPlacement.h"

namespace lumtar {

// The window on screens of other sizes and scales. The offscreen platform here has three
// screens: a small one at 100 %, a large one at 150 % and one at 200 %.
class SmallScreenTest : public QObject, private test::WindowFixture {
    Q_OBJECT

private:
    // The client area plus the menu bar's own height, so it can only be read once the window
    // exists.
    QSize wantedSize() const { return {Tokno::kClientWidth, Tokno::kClientHeight + window_->menuBar()->sizeHint().height()}; }

    QScrollArea* scroller() const { return qobject_cast<QScrollArea*>(window_->centralWidget()); }

    static QScreen* screenNamed(const QString& name)
    {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        return nullptr;
    }

    // Every pixel of the window lies on its screen's available area.
    static bool onScreen(const QWidget& window, const QScreen& screen)
    {
        // Uses the frame geometry, so the title bar and borders must fit as well as the client
        // area.
        return screen.availableGeometry().contains(window.frameGeometry());
    }

private slots:
    void init() { enter({"data/mmscdata.txt", "base/Lumtar.sil", "data/smscenter.txt"}); }
    void cleanup() { leave(); }

    void placeWindowKeepsTheWindowOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("placed");
        // The expected rectangles follow QRect's centre arithmetic: the 1920x1040 area has centre
        // (959, 519), and taking off (728/2, 699/2) for a 729x700 window gives (595, 170).
        QTest::newRow("fits: centred") << QRect(0, 0, 1920, 1040) << QSize(729, 700) << QRect(595, 170, 729, 700);
        QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << QSize(800, 600) << QRect(592, 240, 800, 600);
        // A size that does not fit is cut to the area on that axis alone: height 600 at y 0, while
        // the width of 729 is still centred at x 147.
        QTest::newRow("too tall") << QRect(0, 0, 1024, 600) << QSize(729, 700) << QRect(147, 0, 729, 600);
        QTest::newRow("too small both ways") << QRect(0, 24, 640, 456) << QSize(729, 700) << QRect(0, 24, 640, 456);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(729, 700) << QRect(2195, 162, 729, 700);
        // Integer division truncates toward zero: the centre x is (-1280 + -1) / 2 = -640, and
        // -640 - 364 = -1004.
        QTest::newRow("negative origin") << QRect(-1280, -200, 1280, 1024) << QSize(729, 700) << QRect(-1004, -38, 729, 700);
        // The one spare pixel goes to the top but not to the left: the centre (364, 350), less
        // (364, 349), gives (0, 1).
        QTest::newRow("odd difference") << QRect(0, 0, 730, 701) << QSize(729, 700) << QRect(0, 1, 729, 700);
        QTest::newRow("exact") << QRect(10, 10, 729, 700) << QSize(729, 700) << QRect(10, 10, 729, 700);
    }

    void placeWindowKeepsTheWindowOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, wanted);
        QFETCH(QRect, placed);
        const QRect result = placeWindow(available, wanted);
        QCOMPARE(result, placed);
        QVERIFY(available.contains(result));
    }

    void onASmallScreenTheWindowShrinksAndThePagesScroll()
    {
        QCOMPARE(QGuiApplication::screens().size(), 3);
        QScreen* small = screenNamed(QStringLiteral("small"));
        QVERIFY(small);
        QVERIFY(small->availableGeometry().height() < Tokno::kClientHeight);
        start();
        trigger("Vexa501");
        window_->move(small->availableGeometry().topLeft());
        window_->setScreen(small);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get(), 5000));
        QCOMPARE(window_->screen(), small);
        QVERIFY(onScreen(*window_, *small));
        QVERIFY(window_->height() < wantedSize().height());
        QVERIFY(window_->width() <= small->availableGeometry().width());
        // What does not fit scrolls: the whole page area can be reached.
        QScrollArea* scroll = scroller();
        QVERIFY(scroll);
        // The scroll range is set only after layout, so this waits for it instead of checking at
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->verticalScrollBar()->maximum() > 0, 5000);
        // The page widget must keep at least the height left once the menu bar, status bar and
        // toolbar are taken from the wanted size, so nothing is cut off and the rest can be
        // scrolled to.
        QVERIFY(scroll->widget()->height() >= wantedSize().height() - window_->menuBar()->height() -
                                                   window_->statusBar()->height() -
                                                   window_->commands().toolBar()->height());
    }

    void atEveryScaleTheWindowKeepsItsLogicalSize_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("150 %") << "large150" << 1.5;
        QTest::newRow("200 %") << "large200" << 2.0;
    }

    void atEveryScaleTheWindowKeepsItsLogicalSize()
    {
        QFETCH(QString, screen);
        QFETCH(qreal, scale);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        // Each screen's own dpr entry is 1.0. The expected ratios 1.5 and 2.0 are logicalDpi over
        // logicalBaseDpi: 144/96 and 192/96.
        QCOMPARE(target->devicePixelRatio(), scale);
        start();
        trigger("Vexa501");
        // As a window manager would put it there.
        window_->move(target->availableGeometry().topLeft());
        window_->setScreen(target);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get(), 5000));
        QCOMPARE(window_->screen(), target);
        QCOMPARE(window_->size(), wantedSize());
        QVERIFY(onScreen(*window_, *target));
        QCOMPARE(window_->frameGeometry().center(), target->availableGeometry().center());
        // Zero in both directions: the large screens hold the whole window, so nothing scrolls.
        QCOMPARE(scroller()->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scroller()->horizontalScrollBar()->maximum(), 0);
    }
};

}  // namespace lumtar

// The screens come from a configuration file of the offscreen platform, written before the
// application starts.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    const auto screen = [](const char* name, int x, int width, int height, int dpi, double dpr) {
        return QJsonObject{{"name", name},        {"x", x},           {"y", 0},      {"width", width},
                           {"height", height},    {"logicalDpi", dpi}, {"logicalBaseDpi", 96}, {"dpr", dpr}};
    };
    // The screens sit side by side: x 640 follows the 640-wide small screen, and 3040 is 640 +
    // 2400.
    const QJsonArray screens = {screen("small", 0, 640, 480, 96, 1.0), screen("large150", 640, 2400, 1600, 144, 1.0),
                                screen("large200", 3040, 3840, 2160, 192, 1.0)};
    if (!lumtar::test::writeAll(config, QJsonDocument(QJsonObject{{"screens", screens}}).toJson()))
        return 1;
    const QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
    std::vector<char*> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    arguments.push_back(platformOption);
    // arguments only points at platform and platformOption, so both must outlive app and qExec, as
    // they do here.
    arguments.push_back(const_cast<char*>(platform.constData()));
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // QApplication takes count by reference and removes the options it consumes, -platform among
    // them, so qExec sees only the test's own arguments.
    QApplication app(count, arguments.data());
    lumtar::SmallScreenTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "SmallScreenTest.moc"
