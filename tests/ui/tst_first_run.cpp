// The first minutes with the real main window: the song table's empty area says why there are
// no songs and offers the way out (choosing a folder through a fake chooser, the sample songs
// copied into a temporary documents folder, the settings), and the hint under it says what a
// source is.

#include "main_screen/empty_source_panel.h"
#include "main_screen/main_screen.h"
#include "session/session.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

const QString kRowsHint =
    QStringLiteral("--- add songs by dragging, RETURN, doubleclick or right-click ---");

QStringList visibleButtons(const EmptySourcePanel* panel) {
    QStringList names;
    for (const char* name : {"chooseSongFolderButton", "openSamplesButton", "openSettingsButton"}) {
        auto* button = panel->findChild<QPushButton*>(QLatin1String(name));
        if (button && button->isVisible()) names << QLatin1String(name);
    }
    return names;
}

}  // namespace

class TestFirstRun : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // The window on its first run, with "Default" pointing at `path`, after its start-up load.
    void start(const QString& path) {
        session->settings.sources = {SourceEntry{QStringLiteral("Default"), path}};
        session->settings.currentSource = QStringLiteral("Default");
        QVERIFY(openWindow(QSize(800, 600)));
    }

    EmptySourcePanel* panel() const { return page->findChild<EmptySourcePanel*>(); }

    QString hint() const {
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1String("---")) &&
                label->parentWidget()->objectName() == QLatin1String("leftSide")) {
                return label->text();
            }
        }
        return QString();
    }

    // Clicks a button of the empty area and waits for the load it starts.
    void clickAndWait(const char* button) {
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(panel()->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        QVERIFY(loaded.wait(5000));
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        folder->write("songs/Alpha.cho", "{title: Alpha}\n{duration: 3:00}\n");
        folder->write("songs/Beta.cho", "{title: Beta}\n{duration: 4:00}\n");
        folder->write("empty/readme.md", "no songs here\n");
        makeManagers({}, QString());
    }

    void cleanup() { reset(); }

    void emptyAreaSaysWhy_data() {
        QTest::addColumn<QString>("relative");  // "-" for no folder
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("buttons");
        const QStringList chooseOrSamples{"chooseSongFolderButton", "openSamplesButton"};
        const QStringList chooseOrSettings{"chooseSongFolderButton", "openSettingsButton"};
        QTest::newRow("no folder") << "-"
                                   << "No song folder chosen yet" << chooseOrSamples;
        QTest::newRow("missing folder")
            << "gone"
            << "The folder \u201C%1\u201D does not exist" << chooseOrSettings;
        QTest::newRow("folder without songs") << "empty"
                                              << "No songs in \u201C%1\u201D" << chooseOrSamples;
        QTest::newRow("missing folder, long path without blanks")
            << QStringLiteral("gone/").repeated(30) + "end"
            << "The folder \u201C%1\u201D does not exist" << chooseOrSettings;
        QTest::newRow("songs") << "songs"
                               << "" << QStringList{};
    }
    void emptyAreaSaysWhy() {
        QFETCH(QString, relative);
        QFETCH(QString, heading);
        QFETCH(QStringList, buttons);
        const QString path =
            relative == QLatin1String("-") ? QString() : folder->filePath(relative);
        start(path);
        QVERIFY(panel());
        QCOMPARE(panel()->isVisible(), !heading.isEmpty());
        QCOMPARE(hint(),
                 heading.isEmpty()
                     ? kRowsHint
                     : QStringLiteral("--- a source is a named folder of ChordPro song files ---"));
        if (heading.isEmpty()) return;
        // The path may be cut in the middle to fit; the tooltip holds all of it.
        auto* headingLabel = panel()->findChild<QLabel*>("emptyHeading");
        const QStringList around = heading.split(QStringLiteral("%1"));
        QVERIFY2(headingLabel->text().startsWith(around.first()) &&
                     headingLabel->text().endsWith(around.last()),
                 qPrintable(headingLabel->text()));
        QCOMPARE(headingLabel->toolTip(), QDir::toNativeSeparators(path));
        QCOMPARE(visibleButtons(panel()), buttons);
        // Nothing sticks out of the row area, however long the path.
        QVERIFY(headingLabel->sizeHint().width() <= panel()->width());
        // It covers the table's row area, whatever the window's size.
        QCOMPARE(panel()->geometry(), page->songTable()->view()->viewport()->rect());
        page->resize(1200, 800);
        QCOMPARE(panel()->geometry(), page->songTable()->view()->viewport()->rect());
    }

    // The chosen folder becomes the current source's folder, is saved and loaded at once; the
    // chooser starts at home on a first run, and near the old folder when that went missing.
    void chooseSongFolder_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("picks");
        QTest::addColumn<QString>("startFolder");
        QTest::newRow("first run") << "-" << true << QDir::homePath();
        QTest::newRow("missing folder") << "gone/deeper" << true << "@";
        QTest::newRow("cancelled") << "-" << false << QDir::homePath();
    }
    void chooseSongFolder() {
        QFETCH(QString, relative);
        QFETCH(bool, picks);
        QFETCH(QString, startFolder);
        start(relative == QLatin1String("-") ? QString() : folder->filePath(relative));
        const QString songs = folder->filePath(QStringLiteral("songs"));
        if (picks) platform->folderChooser.answer = songs;
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(panel()->findChild<QPushButton*>("chooseSongFolderButton"),
                          Qt::LeftButton);
        QCOMPARE(platform->folderChooser.startFolders,
                 QStringList{startFolder == QLatin1String("@") ? folder->path() : startFolder});
        if (!picks) {
            QVERIFY(!loaded.wait(300));
            QVERIFY(panel()->isVisible());
            QCOMPARE(session->sourcePath(QStringLiteral("Default")), QString());
            return;
        }
        QVERIFY(loaded.wait(5000));
        QCOMPARE(session->settings.sources, (QList<SourceEntry>{{"Default", songs}}));
        QVERIFY(platform->preferences.values.value(QStringLiteral("sources"))
                    .toStringList()
                    .join(QString())
                    .contains(songs));
        QCOMPARE(titles(workspace->songRows()), (QStringList{"Alpha", "Beta"}));
        QVERIFY(!panel()->isVisible());
        QCOMPARE(hint(), kRowsHint);
    }

    void settingsButtonOpensTheSettings() {
        start(folder->filePath(QStringLiteral("gone")));
        QTest::mouseClick(panel()->findChild<QPushButton*>("openSettingsButton"), Qt::LeftButton);
        QVERIFY(page->settingsPage());
        QCOMPARE(page->pageStack()->currentWidget(), page->settingsPage());
    }

    // The samples are copied into the documents folder (a temporary one here), become the
    // source "Samples" and are shown; the installed copy is never written to.
    void openSampleSongs() {
        TempFolder installed;
        const QDir examples(QStringLiteral(CORVELLE_SOURCE_EXAMPLES));
        for (const QString& name : examples.entryList(QDir::Files)) {
            QFile file(examples.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            installed.write(name, file.readAll());
        }
        installed.write("Setlists/Pub.txt", "Shenandoah\n");
        platform->folders.samples = installed.path();
        start(QString());
        workspace->addNonSong(0, QStringLiteral("Set 1"), QString(), true);

        clickAndWait("openSamplesButton");
        const QString copy = platform->folders.documents + QStringLiteral("/Corvelle sample songs");
        QCOMPARE(session->settings.currentSource, QStringLiteral("Samples"));
        QCOMPARE(session->sourcePath(QStringLiteral("Samples")), copy);
        QCOMPARE(int(workspace->songRows().size()), int(examples.entryList(QDir::Files).size()));
        QCOMPARE(session->getSetlistNames(), QStringList{"Pub"});
        QVERIFY(!panel()->isVisible());
        // A switch of source, so the setlist starts afresh.
        QVERIFY(workspace->setlistRows().isEmpty());

        // Saving into the samples writes the user's copy only.
        workspace->selectSong(0);
        page->addSelectedToList();
        QCOMPARE(workspace->saveSetlist(QStringLiteral("Mine")), 0);
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("/Setlists/Mine.txt")));
        QVERIFY(!QFileInfo::exists(installed.filePath(QStringLiteral("Setlists/Mine.txt"))));
    }

    // Opened again from an empty source, the samples come back under the same source.
    void sampleSongsReuseTheirSource() {
        const QString copy = platform->folders.documents + QStringLiteral("/Corvelle sample songs");
        start(QString());
        session->settings.sources.append({QStringLiteral("My samples"), copy});
        clickAndWait("openSamplesButton");
        QCOMPARE(session->settings.currentSource, QStringLiteral("My samples"));
        QCOMPARE(int(session->settings.sources.size()), 2);
        QVERIFY(!workspace->songRows().isEmpty());
    }

    // Without installed samples the user is told so, in the shared form with one OK.
    void missingSamplesAreReported() {
        platform->folders.samples = folder->filePath(QStringLiteral("not installed"));
        start(QString());
        QString heading;
        QStringList buttons;
        Qt::WindowFlags flags;
        int width = 0;
        UiScript script;
        script.expect("samplesFailedMessage", [&](QWidget* dialog) {
            heading = dialog->findChild<QLabel*>("dialogHeading")->text();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                buttons << button->text();
            }
            flags = dialog->windowFlags();
            width = dialog->width();
            clickButton(dialog, QStringLiteral("okButton"));
        });
        QTest::mouseClick(panel()->findChild<QPushButton*>("openSamplesButton"), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(heading, QStringLiteral("Sample songs not opened"));
        QCOMPARE(buttons, QStringList{"OK"});
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(width > QFontMetrics(style::titleFont(15)).horizontalAdvance(heading));
        QCOMPARE(session->settings.currentSource, QStringLiteral("Default"));
        QVERIFY(panel()->isVisible());
    }

    // The build tree carries the samples where the program looks for them once installed.
    void buildTreeHasTheSamples() {
        const QString installed = StandardKnownFolders().installedSamplesFolder();
        QVERIFY2(QFileInfo::exists(installed + QStringLiteral("/Amazing Grace.cho")),
                 qPrintable(installed));
        QVERIFY(QFileInfo(installed + QStringLiteral("/Setlists")).isDir());
    }
};

QTEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
