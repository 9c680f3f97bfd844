// Where the window appears for a remembered frame on the screens attached now.

#include "session/window_placement.h"

#include <QtTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void placeOnScreens_data();
    void placeOnScreens();
    void firstFrame_data();
    void firstFrame();
};

void TestWindowPlacement::placeOnScreens_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("screens");  // available areas, the primary one first
    QTest::addColumn<QRect>("placed");

    const QRect laptop(0, 25, 1440, 875);  // below a menu bar
    const QRect monitor(1440, 0, 2560, 1440);
    QTest::newRow("on the primary screen")
        << QRect(100, 100, 1000, 700) << QList<QRect>{laptop} << QRect(100, 100, 1000, 700);
    QTest::newRow("on the second screen")
        << QRect(2000, 200, 1800, 1000) << QList<QRect>{laptop, monitor}
        << QRect(2000, 200, 1800, 1000);
    QTest::newRow("mostly on one, a little off")
        << QRect(1000, 100, 800, 600) << QList<QRect>{laptop} << QRect(1000, 100, 800, 600);
    QTest::newRow("across two screens")
        << QRect(1000, 100, 1000, 700) << QList<QRect>{laptop, monitor}
        << QRect(1000, 100, 1000, 700);
    // The monitor has gone: the window comes back to the laptop, shrunk to fit.
    QTest::newRow("monitor unplugged")
        << QRect(2000, 200, 1800, 1000) << QList<QRect>{laptop} << QRect(0, 25, 1440, 875);
    QTest::newRow("far away, small enough")
        << QRect(5000, 5000, 900, 650) << QList<QRect>{laptop} << QRect(270, 137, 900, 650);
    QTest::newRow("mostly off to the right")
        << QRect(1300, 100, 800, 600) << QList<QRect>{laptop} << QRect(320, 162, 800, 600);
    QTest::newRow("at the end of the integer range")
        << QRect(16777215, 16777215, 16777215, 16777215) << QList<QRect>{laptop}
        << QRect(0, 25, 1440, 875);
    // Never below the minimum, even on a screen smaller than it.
    QTest::newRow("screen smaller than the minimum")
        << QRect(3000, 3000, 1000, 700) << QList<QRect>{QRect(0, 0, 640, 480)}
        << QRect(0, 0, 800, 600);
    QTest::newRow("no screens known")
        << QRect(3000, 3000, 1000, 700) << QList<QRect>{} << QRect(3000, 3000, 1000, 700);
}

void TestWindowPlacement::placeOnScreens() {
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, screens);
    QTEST(window_placement::placeOnScreens(stored, screens, QSize(800, 600)), "placed");
}

// A first start: about 80% of the screen, centred, never below the minimum.
void TestWindowPlacement::firstFrame_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("laptop below a menu bar")
        << QRect(0, 25, 1440, 875) << QRect(144, 112, 1152, 700);
    QTest::newRow("large monitor") << QRect(0, 0, 2560, 1440) << QRect(256, 144, 2048, 1152);
    QTest::newRow("small screen") << QRect(0, 0, 900, 700) << QRect(50, 50, 800, 600);
    QTest::newRow("smaller than the minimum") << QRect(0, 0, 640, 480) << QRect(0, 0, 800, 600);
}

void TestWindowPlacement::firstFrame() {
    QFETCH(QRect, screen);
    QTEST(window_placement::firstFrame(screen, QSize(800, 600)), "placed");
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
