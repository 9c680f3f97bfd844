// Start-up and close through the real entry point, the real preference store (in a temporary
// configuration folder) and the Qt window service over a real main window.

#include "main_screen/main_screen.h"
#include "platform/service_locator.h"
#include "session/session.h"
#include "startup/qt_platform.h"
#include "startup/startup.h"
#include "support/test_support.h"

#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestMainScreenStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir config;
    QTemporaryDir home;
    std::unique_ptr<TempFolder> library;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(config.isValid());
        // Before the first QSettings of the process: the store then lives in this folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // The program's data folder then lies in a test folder under this temporary home, never
        // in the user's own.
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        QStandardPaths::setTestModeEnabled(true);
        library = std::make_unique<TempFolder>();
        library->write(QStringLiteral("one.cho"), "{title: One}\n{duration: 3:00}\n");
    }

    void cleanupTestCase() { ServiceLocator::instance().reset(); }

    // The stored geometry is clamped and applied before the window appears; the window appears
    // on its own and fills with the current source; closing stores the geometry first.
    void startAndClose() {
        {
            QSettings seed(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
            seed.setValue(QStringLiteral("winX"), -5.0);
            seed.setValue(QStringLiteral("winY"), 0.0);
            seed.setValue(QStringLiteral("winWidth"), 799.5);
            seed.setValue(QStringLiteral("winHeight"), 650.0);
            seed.setValue(QStringLiteral("currentSource"), QStringLiteral("Lib"));
            seed.setValue(
                QStringLiteral("sources"),
                QStringList{
                    QStringLiteral("{\"name\":\"Lib\",\"path\":\"%1\"}").arg(library->path())});
        }

        QMainWindow window;
        corvelle::main(window);
        QVERIFY(!window.isVisible());
        auto* page = qobject_cast<MainScreen*>(window.centralWidget());
        QVERIFY(page);
        QSignalSpy loaded(page, &MainScreen::loadFinished);
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvelle \u2014 <New Setlist>"));
        QCOMPARE(window.pos(), QPoint(10, 0));
        QCOMPARE(window.size(), QSize(800, 650));
        QCOMPARE(window.minimumSize(), QSize(800, 600));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QVERIFY(loaded.count() > 0 || loaded.wait());
        QCOMPARE(page->workspace().songRows().size(), 1);

        page->workspace().selectSong(0);
        page->addSelectedToList();
        window.move(30, 40);
        window.resize(900, 640);
        // The first request is held back until the settings are written.
        QVERIFY(!window.close());
        QTRY_VERIFY(!window.isVisible());
        QSettings stored(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
        QCOMPARE(stored.value(QStringLiteral("winX")).toDouble(), 30.0);
        QCOMPARE(stored.value(QStringLiteral("winY")).toDouble(), 40.0);
        QCOMPARE(stored.value(QStringLiteral("winWidth")).toDouble(), 900.0);
        QCOMPARE(stored.value(QStringLiteral("winHeight")).toDouble(), 640.0);
        QCOMPARE(stored.value(QStringLiteral("currentSource")).toString(), QStringLiteral("Lib"));
        // The working setlist was kept on the way out, in the test's own data folder.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY2(data.startsWith(home.path()), qPrintable(data));
        QCOMPARE(QDir(data + QStringLiteral("/Working Setlists")).entryList(QDir::Files).size(), 1);
    }

    void windowServiceWithoutHold() {
        QMainWindow window;
        QtWindowService service(window);
        bool asked = false;
        service.setCloseRequestHandler([&asked] { asked = true; });
        service.show();
        QVERIFY(window.isVisible());
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!asked);
    }

    void urlLauncherNeedsAScheme_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("web page") << "https://example.org/help/" << true;
        QTest::newRow("file") << "file:///tmp/Setlists/output.html" << true;
        QTest::newRow("no scheme") << "example.org" << false;
        QTest::newRow("empty") << "" << false;
    }

    void urlLauncherNeedsAScheme() {
        QFETCH(QString, address);
        QFETCH(bool, launchable);
        QCOMPARE(DesktopUrlLauncher().canLaunch(QUrl(address)), launchable);
    }
};

QTEST_MAIN(TestMainScreenStartup)
#include "tst_main_screen_startup.moc"
