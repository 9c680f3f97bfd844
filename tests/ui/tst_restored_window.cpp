// The start-up over a real main window when the stored geometry lies far outside every screen
// (a monitor that is gone, a damaged preference): the window appears on the primary screen.

#include "platform/service_locator.h"
#include "startup/startup.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestRestoredWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir config;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(config.isValid());
        // Before the first QSettings of the process: the store then lives in this folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }

    void cleanupTestCase() { ServiceLocator::instance().reset(); }

    void windowOffEveryScreenComesBack() {
        {
            QSettings seed(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
            // Past the integer range: converting this to a window edge used to be undefined.
            seed.setValue(QStringLiteral("winX"), 1e300);
            seed.setValue(QStringLiteral("winY"), 5000.0);
            seed.setValue(QStringLiteral("winWidth"), 2560.0);
            seed.setValue(QStringLiteral("winHeight"), 1440.0);
        }
        QMainWindow window;
        corvelle::main(window);
        QTRY_VERIFY(window.isVisible());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame(window.pos(), window.size());
        QVERIFY2(available.contains(frame) || frame.size() == window.minimumSize(),
                 qPrintable(QStringLiteral("window at %1,%2 %3x%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
        QVERIFY(available.contains(frame.topLeft()));
    }
};

QTEST_MAIN(TestRestoredWindow)
#include "tst_restored_window.moc"
