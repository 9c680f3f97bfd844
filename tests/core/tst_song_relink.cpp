#include "library/library.h"
#include "library/song_relink.h"
#include "support/test_support.h"

#include <QtTest>

namespace {

SetlistItemPtr song(const QString& fileName, const QString& title) {
    return SetlistItem::song(fileName, title, QString(), QString(), 0, 0, 0);
}

SetlistItemPtr bare(const QString& line) {
    SetlistItemPtr item = SetlistItem::nonSong(line, QString(), false);
    item->bareLine = true;
    return item;
}

struct Row {
    SetlistItemPtr item;
    int tag = 0;
};

}  // namespace

class TestSongRelink : public QObject {
    Q_OBJECT

private slots:
    void relinksByFileName();
    void sharedRecordStaysShared();
    void rowsKeepTheirOtherFields();
    void missingSongComesBackAfterAnotherReload();
};

// One list holding every kind of record, relinked against a library where one song changed its
// title, one went away and one that was missing came back.
void TestSongRelink::relinksByFileName() {
    const SetlistItemPtr divider = SetlistItem::nonSong("Encore", "loud\n", true);
    const SetlistItemPtr note = SetlistItem::nonSong("Tune up", "", false);
    const SetlistItemPtr plainNote = SetlistItem::nonSong("Rain", "", false);  // written "- Rain -"
    QList<SetlistItemPtr> items{song("Angie.pro", "Angie"),
                                divider,
                                song("Gone.cho", "Gone"),
                                note,
                                bare("Rain"),
                                plainNote,
                                bare("Still away")};

    const SetlistItemPtr newAngie = song("Angie.pro", "Angie (new title)");
    const SetlistItemPtr rain = song("Rain.cho", "Rain");
    SongRelinker relinker({newAngie, rain});
    QVERIFY(relinker.relinkAll(items));

    QCOMPARE(describe(items),
             (QStringList{"S:Angie.pro", "D:Encore|loud\n", "I:Gone|", "I:Tune up|", "S:Rain.cho",
                          "I:Rain|", "I:Still away|"}));
    QCOMPARE(items[0], newAngie);
    QCOMPARE(items[0]->title, QStringLiteral("Angie (new title)"));
    QCOMPARE(items[1], divider);
    QVERIFY(items[2]->bareLine);
    QCOMPARE(items[3], note);
    QCOMPARE(items[4], rain);
    QCOMPARE(items[5], plainNote);  // only a bare line can name a song
    QVERIFY(items[6]->bareLine);

    // Nothing left to change: relinking again reports so.
    SongRelinker again({newAngie, rain});
    QVERIFY(!again.relinkAll(items));
}

void TestSongRelink::sharedRecordStaysShared() {
    const SetlistItemPtr gone = song("a.b.cho", "AB");
    QList<SetlistItemPtr> items{gone, song("x.cho", "X"), gone};
    SongRelinker relinker(QList<SetlistItemPtr>{});
    relinker.relinkAll(items);
    QCOMPARE(items[0], items[2]);
    QCOMPARE(items[0]->title, QStringLiteral("a.b"));  // the line names the file without .cho
    QVERIFY(items[0]->bareLine && items[0]->isInstruction);
    QVERIFY(items[0] != items[1]);
}

void TestSongRelink::rowsKeepTheirOtherFields() {
    QList<Row> rows{{song("a.cho", "A"), 7}, {SetlistItem::nonSong("x", "", true), 8}};
    const SetlistItemPtr newA = song("a.cho", "A2");
    SongRelinker relinker({newA});
    QVERIFY(relinker.relinkRows(rows));
    QCOMPARE(rows[0].item, newA);
    QCOMPARE(rows[0].tag, 7);
    QCOMPARE(rows[1].tag, 8);
}

// Gone in one reload, back in the next: the bare line found the way a setlist file finds songs,
// including a file name that only begins with the line.
void TestSongRelink::missingSongComesBackAfterAnotherReload() {
    QList<SetlistItemPtr> items{song("Angie.pro", "Angie")};
    SongRelinker(QList<SetlistItemPtr>{}).relinkAll(items);
    QCOMPARE(describe(items), QStringList{"I:Angie|"});

    const SetlistItemPtr live = song("Angie (live).cho", "Angie live");
    SongRelinker({live}).relinkAll(items);
    QCOMPARE(items[0], live);
}

QTEST_GUILESS_MAIN(TestSongRelink)
#include "tst_song_relink.moc"
