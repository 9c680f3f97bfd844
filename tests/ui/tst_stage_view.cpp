// The stage view in the real main window: F11 opens it full screen on the screen chosen, the
// pedal's keys and clicks turn pages and then songs, dividers are pages of their own, a song
// number and Return jump, the footer names the next song, the header says the set runs over and
// which songs to drop, and Escape comes back with the selection on the song last shown.

#include "main_screen/main_screen.h"
#include "setlists/gig_settings.h"
#include "stage/stage_run.h"
#include "stage/stage_view.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QtTest>

namespace {

// A song far longer than a screen, a divider with a comment (the line below it), two short
// songs.
void writeLibrary(const TempFolder& folder) {
    QByteArray longSong = "{title: Long}\n{key: G}\n{duration: 5:00}\n";
    for (int verse = 0; verse < 40; ++verse) {
        longSong +=
            "{start_of_verse}\n[G]Verse line one of many [C]words to sing\n"
            "[D]Verse line two goes [G]on and on\n{end_of_verse}\n";
    }
    folder.write("long.cho", longSong);
    folder.write("short.cho", "{title: Short}\n{key: C}\n{duration: 4:00}\n[C]Short [G]song\n");
    folder.write("last.cho", "{title: Last}\n{key: D}\n{duration: 3:00}\n[D]The end\n");
    folder.write("Setlists/Gig.txt", "long\n--- Set 2 ---\n/Lights down\nshort\nlast\n");
}

}  // namespace

class TestStageView : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    StageView* openStage() {
        QTest::keyClick(page.get(), Qt::Key_F11);
        StageView* view = page->stageView();
        if (view) QTest::qWaitForWindowExposed(view);
        return view;
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }
    void init() {
        prepare();
        writeLibrary(*folder);
        makeManagersOverFolder();
        QVERIFY(openWindow());
        page->loadSetlist(QStringLiteral("Gig"));
    }
    void cleanup() { reset(); }

    void opensFullScreenOnTheChosenScreen() {
        StageView* view = openStage();
        QVERIFY(view);
        QVERIFY(view->isFullScreen());
        const QList<QScreen*> screens = QGuiApplication::screens();
        QStringList names;
        for (const QScreen* screen : screens) names << screen->name();
        const int chosen = stage::chosenScreen(names, session->settings.stageScreen,
                                               int(screens.indexOf(page->screen())));
        QCOMPARE(view->screen(), screens.value(chosen));
        QCOMPARE(view->currentRow(), 0);
        QVERIFY(view->headerText().startsWith(QStringLiteral("1  Long  \u00B7  Key G")));
        // F11 again brings the open view forward rather than a second one.
        QTest::keyClick(page.get(), Qt::Key_F11);
        QCOMPARE(page->stageView(), view);
    }

    void keysTurnPagesThenSongs() {
        StageView* view = openStage();
        QVERIFY(view);
        const int pages = view->pageCount();
        QVERIFY2(pages > 1, "the long song needs pages");
        QCOMPARE(view->footerText(), QStringLiteral("Next: Set 2"));
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), 1);
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->currentPage(), 1);
        for (int page = 1; page < pages; ++page) QTest::keyClick(view, Qt::Key_Right);
        // The divider is a page of its own, with its comment; then the next song.
        QCOMPARE(view->currentRow(), 1);
        QCOMPARE(view->footerText(), QStringLiteral("Next: 1  Short (C)"));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentRow(), 2);
        QCOMPARE(view->footerText(), QStringLiteral("Next: 2  Last (D)"));
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->footerText(), QStringLiteral("End of the set"));
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->currentRow(), 0);
        // A jump, then back over the divider to the long song's last page.
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentRow(), 2);
        QTest::keyClick(view, Qt::Key_PageUp);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(view->currentRow(), 0);
        QCOMPARE(view->currentPage(), pages - 1);
        // A click on the right half turns forward, on the left half back.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 10, 100));
        QCOMPARE(view->currentRow(), 1);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 100));
        QCOMPARE(view->currentRow(), 0);
    }

    void headerShowsTheSongsToDrop() {
        // 21:00 start, 12:00 of songs, an end 10 minutes too early; "Short" and "Last" may go.
        session->settings.timeBetween = 0;
        GigSettings optional;
        optional.optional = true;
        workspace->setGigSettings(2, optional);
        workspace->setGigSettings(3, optional);
        workspace->setSetlistTimes(21 * 60, 21 * 60 + 2);
        StageView* view = openStage();
        QVERIFY(view);
        qint64 now = 21 * 3600 + 60;
        view->setTimeSource([&now] { return now; });
        QCOMPARE(view->headerText().section(u'\n', 1),
                 QStringLiteral(
                     "ends 21:12, 10 min over \u2014 drop: Short  \u00B7  Last (still over)"));
        QCOMPARE(view->clockText(), QStringLiteral("21:01  \u00B7  1 min left"));
        // "Short" comes on at 21:06, a minute late: the plan moves, and only "Last" is left to
        // drop.
        now = 21 * 3600 + 6 * 60;
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->headerText().section(u'\n', 1),
                 QStringLiteral("ends 21:13, 11 min over \u2014 drop: Last (still over)"));
        QCOMPARE(view->clockText(),
                 QStringLiteral("21:06  \u00B7  1 min behind  \u00B7  4 min past the end"));
    }

    // A song edited on disk while the set runs shows as it is now when it next comes up.
    void anEditedSongShowsItsNewChartWhenItComesUp() {
        StageView* view = openStage();
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY2(view->headerText().contains(QStringLiteral("Key C")),
                 qPrintable(view->headerText()));
        QTest::keyClick(view, Qt::Key_Home);
        folder->write("short.cho",
                      "{title: Short}\n{key: E}\n{duration: 4:00}\n[E]Short [B]song, "
                      "now longer\n");
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY2(view->headerText().contains(QStringLiteral("Key E")),
                     qPrintable(view->headerText()));
    }

    void escapeSelectsTheCurrentSong() {
        StageView* view = openStage();
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_3);
        QTest::keyClick(view, Qt::Key_Enter);
        QCOMPARE(view->currentRow(), 3);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!page->stageView());
        QCOMPARE(workspace->setlistRows()[3].selected, true);
        QCOMPARE(workspace->setlistRows()[0].selected, false);
        QCOMPARE(page->setlistTable()->view()->hasFocus() || !page->isActiveWindow(), true);
    }
};

QTEST_MAIN(TestStageView)
#include "tst_stage_view.moc"
