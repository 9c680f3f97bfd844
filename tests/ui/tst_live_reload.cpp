// The main window while the library's folder changes under it: what changed on disk shows in
// both tables without any click, in place.

#include "main_screen/main_screen.h"
#include "session/session.h"
#include "settings_page/settings_page.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "widgets/passing_notice.h"
#include "workspace/workspace.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Upper bound for the waits below, in milliseconds. A QTRY wait returns as soon as its condition
// holds, so the full twenty seconds pass only when a test fails.
constexpr int kWaitMs = 20000;

// Replaces the whole file. The duration stays 3:00, so writing an existing file name again with
// another title changes nothing but the title.
void writeSong(const TempFolder& folder, const QString& file, const QString& title) {
    folder.write(file, QStringLiteral("{title: %1}\n{duration: 3:00}\n").arg(title).toUtf8());
}

// Forty songs "Song 00".."Song 39" (so the song table scrolls), and the setlist "Gig":
// Song 05, an instruction, Song 07.
void writeLibrary(const TempFolder& folder) {
    for (int i = 0; i < 40; ++i) {
        // Padding to two digits turns 7 into "07", so sorting by title gives the same order as the
        // numbers and row 39 starts out as "Song 39".
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        writeSong(folder, QStringLiteral("s%1.cho").arg(n), QStringLiteral("Song %1").arg(n));
    }
    folder.write("Setlists/Gig.txt", "s05\n- Tune -\ns07\n");
}

// Finds the column by its header text, so the tests don't depend on column positions. Without a
// Title column the result is an invalid QVariant, which shownTitle() turns into an empty string.
QVariant titleData(SongTable* table, int row, int role) {
    const QAbstractItemModel* model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Title")) {
            return model->data(model->index(row, column), role);
        }
    }
    return QVariant();
}

// The model's text of the Title column.
QString shownTitle(SongTable* table, int row, int role = Qt::DisplayRole) {
    return titleData(table, row, role).toString();
}

}  // namespace

class TestLiveReload : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // The window over the library with "Gig" as the working setlist.
    void start() {
        makeManagersOverFolder();
        // The follower belongs to the session, so this has to come after makeManagersOverFolder().
        // Setting both intervals before openWindow() means they are in place when the window
        // starts up.
        session->follower().watcher().setDelays(50, 60000);
        session->follower().setCheckInterval(100);
        QVERIFY(openWindow(QSize(1000, 600)));
        // This goes to the workspace directly and not through the page, so the page has to be told
        // to redraw.
        workspace->loadSetlist(QStringLiteral("Gig"));
        page->redraw();
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        writeLibrary(*folder);
    }

    void cleanup() { reset(); }

    void changedTitleShowsInBothTables() {
        start();
        QScrollBar* scroll = page->songTable()->view()->verticalScrollBar();
        // The view takes its rows' height in at its next layout, which a busy machine may not have
        // reached when the load is in.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->maximum() > 3, kWaitMs);
        scroll->setValue(3);
        QCOMPARE(shownTitle(page->setlistTable(), 2), QStringLiteral("Song 07"));

        writeSong(*folder, "s07.cho", "Tango Seven");  // now sorts last
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(page->setlistTable(), 2),
                                  QStringLiteral("Tango Seven"), kWaitMs);
        QCOMPARE(shownTitle(page->songTable(), 39), QStringLiteral("Tango Seven"));
        QCOMPARE(scroll->value(), 3);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
    }

    void songGoneShowsAsMissing() {
        start();
        QVERIFY(QFile::remove(folder->filePath("s07.cho")));
        QTRY_COMPARE_WITH_TIMEOUT(page->songTable()->model()->rowCount(), 39, kWaitMs);
        // The title went away with the file, so the row falls back to the name written in the
        // setlist.
        QCOMPARE(shownTitle(page->setlistTable(), 2), QStringLiteral("s07  (missing)"));
        QVERIFY(titleData(page->setlistTable(), 2, Qt::FontRole).value<QFont>().italic());
        QVERIFY(shownTitle(page->setlistTable(), 2, Qt::ToolTipRole).contains("s07"));
        // A plain instruction is not a missing song.
        QCOMPARE(shownTitle(page->setlistTable(), 1), QStringLiteral("Tune"));
        QVERIFY(!titleData(page->setlistTable(), 1, Qt::FontRole).isValid());
        // The first seven characters are exactly "1 song;", so the missing song is not counted.
        QCOMPARE(page->summaryLabel()->text().left(7), QStringLiteral("1 song;"));
    }

    void setlistChangedOnDiskWhileEdited() {
        start();
        // Moving Song 05 down leaves "Tune" on top. The top row then tells three versions apart:
        // Song 05 in the old file, Tune in the edit, Song 01 in the new file.
        workspace->moveItem(0, 3);
        page->redraw();
        folder->write("Setlists/Gig.txt", "s01\ns02\n");
        PassingNotice* notice = page->findChild<PassingNotice*>(QStringLiteral("passingNotice"));
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), kWaitMs);
        QVERIFY(notice->textLabel()->text().contains("Gig"));
        // The user's version stays until they ask for the disk's.
        QCOMPARE(shownTitle(page->setlistTable(), 0), QStringLiteral("Tune"));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));

        // The action takes the version on disk and drops the edit, so the two new rows appear and
        // the bullet goes.
        QTest::mouseClick(notice->actionButton(), Qt::LeftButton);
        QVERIFY(!notice->isVisible());
        QCOMPARE(page->setlistTable()->model()->rowCount(), 2);
        QCOMPARE(shownTitle(page->setlistTable(), 0), QStringLiteral("Song 01"));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
    }

    // Files a live reload cannot read are told of in the line a full load uses.
    void unreadableFilesOfALiveReloadAreShown() {
#ifdef Q_OS_UNIX
        start();
        auto* status = page->findChild<QLabel*>(QStringLiteral("statusText"));
        QVERIFY(!status->isVisible());
        // The pipe has a song's extension and its mode allows reading, so it is the kind of file,
        // not a permission, that stops the load.
        QVERIFY(::mkfifo(QFile::encodeName(folder->filePath("pipe.cho")).constData(), 0644) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(status->isVisible(), kWaitMs);
        QCOMPARE(status->text(), QStringLiteral("1 file could not be read"));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("skippedDetailsLink"))->isVisible());
#else
        QSKIP("named pipes are made with POSIX calls");
#endif
    }

    // With the folder not followed, a changed title waits; turning following back on brings
    // the setlist up to date as soon as the settings close.
    void followingTurnedBackOnBringsChangesAtOnce() {
        // start() is not used here because following has to be off before the window opens.
        makeManagersOverFolder();
        session->settings.followFolder = false;
        QVERIFY(openWindow(QSize(1000, 600)));
        workspace->loadSetlist(QStringLiteral("Gig"));
        page->redraw();
        writeSong(*folder, "s07.cho", "Tango Seven");
        // Nothing is expected to happen, so there is no signal to wait for and a fixed pause has
        // to do.
        QTest::qWait(200);
        QCOMPARE(shownTitle(page->setlistTable(), 2), QStringLiteral("Song 07"));

        page->openSettings();
        auto* settings = qobject_cast<SettingsPage*>(page->settingsPage());
        QVERIFY(settings);
        settings->findChild<QAbstractButton*>(QStringLiteral("followFolderSwitch"))->click();
        QVERIFY(session->settings.followFolder);
        // wait() counts signals that arrive after it is called, so the load has to finish from the
        // event loop and not inside the click on the back button.
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        QTest::mouseClick(settings->findChild<QAbstractButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QVERIFY(loaded.wait(kWaitMs));
        QCOMPARE(shownTitle(page->setlistTable(), 2), QStringLiteral("Tango Seven"));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
    }
};

QTEST_MAIN(TestLiveReload)
#include "tst_live_reload.moc"
