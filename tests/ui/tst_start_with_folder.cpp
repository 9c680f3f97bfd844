// `corvelle FOLDER` through the real entry point: the folder becomes a source named after it and
// the current source, and the window carries the program's icon.

#include "main_screen/main_screen.h"
#include "platform/service_locator.h"
#include "session/session.h"
#include "startup/startup.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestStartWithFolder : public QObject {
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

    void folderBecomesTheCurrentSource() {
        TempFolder library;
        library.write(QStringLiteral("Band Songs/one.cho"), "{title: One}\n");
        const QString folder = library.filePath(QStringLiteral("Band Songs"));
        {
            QSettings seed(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
            seed.setValue(QStringLiteral("currentSource"), QStringLiteral("Default"));
            seed.setValue(QStringLiteral("sources"),
                          QStringList{QStringLiteral("{\"name\":\"Default\",\"path\":\"\"}")});
        }

        QMainWindow window;
        corvelle::main(window, folder);
        auto* page = qobject_cast<MainScreen*>(window.centralWidget());
        QVERIFY(page);
        QSignalSpy loaded(page, &MainScreen::loadFinished);
        QTRY_VERIFY(window.isVisible());
        QVERIFY(loaded.count() > 0 || loaded.wait());
        QCOMPARE(page->session().settings.currentSource, QStringLiteral("Band Songs"));
        QCOMPARE(page->session().settings.sources,
                 (QList<SourceEntry>{{"Default", ""}, {"Band Songs", folder}}));
        QCOMPARE(page->workspace().songRows().size(), 1);
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!window.windowIcon().isNull());

        // Saved once loaded, so the next plain start opens it again.
        QSettings stored(QStringLiteral("Corvelle"), QStringLiteral("Corvelle"));
        QCOMPARE(stored.value(QStringLiteral("currentSource")).toString(),
                 QStringLiteral("Band Songs"));
    }
};

QTEST_MAIN(TestStartWithFolder)
#include "tst_start_with_folder.moc"
