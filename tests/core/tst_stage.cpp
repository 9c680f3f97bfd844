// Moving through a set on stage (pages, songs, dividers, jumps), the screen the view opens on, and
// the stage clock: behind or ahead of the plan, the songs to drop following, past midnight.

#include "stage/stage_clock.h"
#include "stage/stage_run.h"

#include <QtTest>

using stage::Place;
using stage::StageRun;

namespace {

// "S2" a song of two pages, "D" a divider, "I" an instruction.
StageRun runOf(const QString& shape) {
    QList<bool> songs;
    QList<int> pages;
    for (const QString& word : shape.split(u' ', Qt::SkipEmptyParts)) {
        songs.append(word.front() == u'S');
        pages.append(word.size() > 1 ? word.mid(1).toInt() : 1);
    }
    return StageRun(songs, [pages](int entry) { return pages.value(entry); });
}

// Moves: n next, p previous, h first song, e last song, digits a jump to that song.
QString walk(StageRun& run, const QString& moves) {
    QStringList places;
    for (const QString& move : moves.split(u' ', Qt::SkipEmptyParts)) {
        if (move == u"n")
            run.next();
        else if (move == u"p")
            run.previous();
        else if (move == u"h")
            run.first();
        else if (move == u"e")
            run.last();
        else
            run.jumpToSong(move.toInt());
        places << QStringLiteral("%1.%2").arg(run.place().entry).arg(run.place().page);
    }
    return places.join(u' ');
}

curfew_plan::Entry song(int minutes, bool optional = false) {
    curfew_plan::Entry entry;
    entry.song = true;
    entry.length = minutes * 60;
    entry.optional = optional;
    return entry;
}

qint64 at(int hours, int minutes) {
    return (hours * 60 + minutes) * 60;
}

}  // namespace

class TestStage : public QObject {
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void songNumbersAndNext();
    void chosenScreen_data();
    void chosenScreen();
    void clock_data();
    void clock();
    void dropsFollowTheClock();
};

void TestStage::moves_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("places");  // entry.page after each move

    QTest::newRow("pages, then the next song") << "S2 S1 S3"
                                               << "n n n n n n"
                                               << "0.1 1.0 2.0 2.1 2.2 2.2";
    QTest::newRow("back to the previous song's last page") << "S2 S3 S1"
                                                           << "n n p p p p"
                                                           << "0.1 1.0 0.1 0.0 0.0 0.0";
    QTest::newRow("dividers and instructions are a page each") << "D S2 I D S1"
                                                               << "n n n n p"
                                                               << "1.1 2.0 3.0 4.0 3.0";
    QTest::newRow("first and last song skip dividers at the ends") << "D S1 D S2 I"
                                                                   << "e h e"
                                                                   << "3.0 1.0 3.0";
    QTest::newRow("jump to a song number") << "S2 D S1 S1"
                                           << "3 2 9 1 0"
                                           << "3.0 2.0 2.0 0.0 0.0";
    QTest::newRow("no songs at all") << "D I"
                                     << "e h n"
                                     << "1.0 0.0 1.0";
    QTest::newRow("empty setlist") << ""
                                   << "n p h e 1"
                                   << "-1.0 -1.0 -1.0 -1.0 -1.0";
}

void TestStage::moves() {
    QFETCH(QString, set);
    QFETCH(QString, moves);
    QFETCH(QString, places);
    StageRun run = runOf(set);
    QCOMPARE(walk(run, moves), places);
}

void TestStage::songNumbersAndNext() {
    StageRun run = runOf("D S1 I S2");
    QCOMPARE(run.place(), (Place{1, 0}));  // opens on the first song
    QCOMPARE(run.songNumber(1), 1);
    QCOMPARE(run.songNumber(2), 0);
    QCOMPARE(run.songNumber(3), 2);
    QCOMPARE(run.nextEntry(), 2);
    run.last();
    QCOMPARE(run.nextEntry(), -1);
    QCOMPARE(run.pageCount(3), 2);
}

void TestStage::chosenScreen_data() {
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("chosen");

    QTest::newRow("one screen, no question") << QStringList{"A"} << "" << 0 << 0;
    QTest::newRow("the second screen") << QStringList{"A", "B"} << "" << 0 << 1;
    QTest::newRow("window on the second") << QStringList{"A", "B"} << "" << 1 << 0;
    QTest::newRow("remembered") << QStringList{"A", "B", "C"} << "C" << 0 << 2;
    QTest::newRow("remembered one gone") << QStringList{"A", "B"} << "C" << 0 << 1;
    QTest::newRow("remembered one gone, one left") << QStringList{"A"} << "B" << 0 << 0;
    QTest::newRow("no screens") << QStringList{} << "A" << 0 << -1;
}

void TestStage::chosenScreen() {
    QFETCH(QStringList, screens);
    QFETCH(QString, remembered);
    QFETCH(int, window);
    QFETCH(int, chosen);
    QCOMPARE(stage::chosenScreen(screens, remembered, window), chosen);
}

void TestStage::clock_data() {
    QTest::addColumn<int>("startMinutes");
    QTest::addColumn<int>("entry");
    QTest::addColumn<qint64>("cameOn");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("ends");

    // The set: three ten-minute songs, a divider with a ten-minute break, one more song; it must
    // end 40 minutes after the start (planned end: 50 minutes after it).
    QTest::newRow("on time") << 20 * 60 << 1 << at(20, 10) + 30 << at(20, 11) << "on time"
                             << "29 min left"
                             << "ends 20:50, 10 min over";
    QTest::newRow("3 min behind") << 20 * 60 << 2 << at(20, 23) << at(20, 25) << "3 min behind"
                                  << "15 min left"
                                  << "ends 20:53, 13 min over";
    QTest::newRow("5 min ahead") << 20 * 60 << 1 << at(20, 5) << at(20, 6) << "5 min ahead"
                                 << "34 min left"
                                 << "ends 20:45, 5 min over";
    QTest::newRow("after the break") << 20 * 60 << 4 << at(20, 42) << at(20, 45) << "2 min behind"
                                     << "5 min past the end"
                                     << "ends 20:52, 12 min over";
    QTest::newRow("across midnight") << 23 * 60 + 40 << 2 << at(0, 3) << at(0, 4) << "3 min behind"
                                     << "16 min left"
                                     << "ends 00:33, 13 min over";
}

void TestStage::clock() {
    QFETCH(int, startMinutes);
    QFETCH(int, entry);
    QFETCH(qint64, cameOn);
    QFETCH(qint64, now);
    QFETCH(QString, status);
    QFETCH(QString, left);
    QFETCH(QString, ends);

    curfew_plan::Entry divider;
    divider.breakBefore = 10 * 60;
    stage::StageClock clock({song(10), song(10), song(10), divider, song(10)}, startMinutes,
                            (startMinutes + 40) % (24 * 60));
    QVERIFY(clock.statusText().isEmpty());
    clock.cameOn(entry, cameOn);
    QCOMPARE(clock.statusText(), status);
    QCOMPARE(clock.leftText(now), left);
    QCOMPARE(curfew_plan::endText(*clock.plan()), ends);
}

void TestStage::dropsFollowTheClock() {
    // 20:00 to 20:30: the set fits; a song that comes on 6 minutes late needs 6 minutes cut.
    // The ten-minute optional song alone would do, but it has been played: the two later ones.
    stage::StageClock clock({song(10, true), song(10), song(5, true), song(5, true)}, 20 * 60,
                            20 * 60 + 30);
    QVERIFY(clock.plan()->drops.isEmpty());
    clock.cameOn(1, at(20, 16));
    QCOMPARE(clock.statusText(), QStringLiteral("6 min behind"));
    QCOMPARE(clock.plan()->drops, (QList<int>{2, 3}));
    // Going back a song, or the same song again, moves nothing.
    clock.cameOn(0, at(20, 30));
    clock.cameOn(1, at(20, 40));
    QCOMPARE(clock.statusText(), QStringLiteral("6 min behind"));
    // Without a start time there is no plan to be behind.
    stage::StageClock bare({song(10)}, std::nullopt, std::nullopt);
    bare.cameOn(0, at(20, 0));
    QVERIFY(!bare.hasPlan());
    QVERIFY(bare.statusText().isEmpty() && bare.leftText(at(20, 0)).isEmpty());
}

QTEST_GUILESS_MAIN(TestStage)
#include "tst_stage.moc"
