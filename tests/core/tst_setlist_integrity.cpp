// Faults that used to put wrong things in the files or in the figures: edits that came back after
// they were thrown away, titles that broke the file's lines, files Save as replaced without
// asking, sums that overflowed.

#include "setlists/setlist_store.h"
#include "support/workspace_fixture.h"
#include "workspace/workspace_set_up.h"

#include <QtTest>

#include <limits>

namespace {

// The ends of the qint64 range; adding 60 to the upper one or -60 to the lower one would overflow
// without a limit.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

SetlistItemPtr song(const QString& name, qint64 duration) {
    return SetlistItem::song(name + QStringLiteral(".cho"), name, QString(), QString(), duration, 0,
                             0);
}

}  // namespace

class TestSetlistIntegrity : public QObject {
    Q_OBJECT

private slots:
    void discardedEditsStayDiscarded();
    void savedSetlistKeepsWhatWasWritten();
    void lineBreaksInTitlesBecomeBlanks_data();
    void lineBreaksInTitlesBecomeBlanks();
    void saveAsAsksBeforeReplacingAFile_data();
    void saveAsAsksBeforeReplacingAFile();
    void sumsSaturate_data();
    void sumsSaturate();
};

void TestSetlistIntegrity::discardedEditsStayDiscarded() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("x"));
    const int divider = 1;  // "--- Set 1 ---" with the comment "lights down"
    QCOMPARE(m.setlistRows()[divider].item->title, QStringLiteral("Set 1"));
    // The edit may reach the working setlist only. If it wrote into a record shared with the
    // stored setlist, the load below would bring "Changed" back.
    m.updateEntry(divider, QStringLiteral("Changed"), QStringLiteral("changed note\n"));
    QCOMPARE(m.setlistRows()[divider].item->title, QStringLiteral("Changed"));

    // Thrown away: the stored setlist and the next load show what was saved.
    m.clearSetlist();
    m.loadSetlist(QStringLiteral("x"));
    QCOMPARE(m.setlistRows()[divider].item->title, QStringLiteral("Set 1"));
    QCOMPARE(m.setlistRows()[divider].item->comment, QStringLiteral("lights down\n"));
    QVERIFY(!m.hasUnsavedChanges());
    // So a Save right after that load writes what is on disk, not the discarded edit.
    const QByteArray before = ws.folder.read(QStringLiteral("Setlists/x.txt"));
    QCOMPARE(m.saveSetlist(), 0);
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/x.txt")), before);
    // Songs are still the library's own records.
    QCOMPARE(m.setlistRows()[0].item, ws.data.getAllSongs()->items[0]);
}

void TestSetlistIntegrity::savedSetlistKeepsWhatWasWritten() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.addNonSong(0, QStringLiteral("Opening"), QString(), true);
    QCOMPARE(m.saveSetlist(QStringLiteral("New")), 0);
    // The opposite direction to the test above: here the entry passed from the working setlist to
    // the stored one, and an edit after the save must not follow it there.
    m.updateEntry(0, QStringLiteral("Not saved"), QString());
    m.clearSetlist();
    m.loadSetlist(QStringLiteral("New"));
    QCOMPARE(m.setlistRows()[0].item->title, QStringLiteral("Opening"));
}

void TestSetlistIntegrity::lineBreaksInTitlesBecomeBlanks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::newRow("line feed") << "Set\n2"
                               << "Set 2";
    // The pair counts as one break and becomes one blank, not two.
    QTest::newRow("carriage return and line feed") << "Set\r\n2"
                                                   << "Set 2";
    QTest::newRow("carriage return") << "Set\r2"
                                     << "Set 2";
    // The escape takes exactly four hex digits, so the last 2 is the text after the separator
    // U+2028.
    QTest::newRow("line separator") << QStringLiteral("Set\u20282") << "Set 2";
    QTest::newRow("paragraph separator") << QStringLiteral("Set\u20292") << "Set 2";
    // Written as typed, the second line would begin like a comment and the third would look like a
    // divider.
    QTest::newRow("pasted paragraph") << "Encore\n/not a comment\n--- x ---"
                                      << "Encore /not a comment --- x ---";
}

void TestSetlistIntegrity::lineBreaksInTitlesBecomeBlanks() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    for (const bool isDivider : {true, false}) {
        WorkspaceFixture ws;
        ws.loadLibrary();
        Workspace& m = ws.manager;
        // Titles arrive in two ways, by adding and by editing, and both have to replace the
        // breaks. The placeholder gives the edit an entry to work on. The comment keeps its line
        // feed, as comments may span lines.
        m.addNonSong(0, typed, QStringLiteral("note\n"), isDivider);
        m.addNonSong(1, QStringLiteral("placeholder"), QString(), isDivider);
        m.updateEntry(1, typed, QString());
        QCOMPARE(m.setlistRows()[0].item->title, title);
        QCOMPARE(m.setlistRows()[1].item->title, title);

        // The file reads back to the same entries.
        QCOMPARE(m.saveSetlist(QStringLiteral("Breaks")), 0);
        ws.reload();
        // describe() starts with the kind, then gives title, bar and comment. For the typed
        // "Set\n2" the dividers read "D:Set 2|note\n" and "D:Set 2|".
        const QString kind = isDivider ? QStringLiteral("D:") : QStringLiteral("I:");
        QCOMPARE(describe(ws.data.getSetlist(QStringLiteral("Breaks"))->items),
                 (QStringList{kind + title + QStringLiteral("|note\n"), kind + title + u'|'}));
    }
}

void TestSetlistIntegrity::saveAsAsksBeforeReplacingAFile_data() {
    QTest::addColumn<QString>("written");  // file written after the load; "" for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asks");
    QTest::newRow("stored setlist") << ""
                                    << "Gig" << true;
    QTest::newRow("file written after the load") << "Later.txt"
                                                 << "Later" << true;
    QTest::newRow("file of comment lines only") << "Notes.txt"
                                                << "Notes" << true;
    // The extension differs in case from the one a save writes, yet the file still has to count as
    // taken.
    QTest::newRow("extension in capitals") << "Caps.TXT"
                                           << "Caps" << true;
    QTest::newRow("new name") << ""
                              << "Fresh" << false;
}

void TestSetlistIntegrity::saveAsAsksBeforeReplacingAFile() {
    QFETCH(QString, written);
    QFETCH(QString, name);
    WorkspaceFixture ws;
    ws.loadLibrary();
    if (!written.isEmpty()) {
        // Written after the library was read, so the loaded setlists do not include it and the
        // answer has to come from the folder.
        ws.folder.write(QStringLiteral("Setlists/") + written, "/only a comment\n");
    }
    // Checks the set-up: apart from Gig, no name may be a known setlist, or the row would not test
    // the look at the files.
    QVERIFY(!ws.manager.setlistExists(name) || name == u"Gig");
    // QTEST compares with the column "asks" of the current row.
    QTEST(ws.manager.saveWouldReplace(name), "asks");
}

void TestSetlistIntegrity::sumsSaturate_data() {
    QTest::addColumn<QList<qint64>>("durations");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<qint64>("runningTime");
    QTest::addColumn<qint64>("songTime");
    QTest::newRow("one song lasts for ever")
        << QList<qint64>{kMax, 60} << qint64(30) << kMax << kMax;
    // The limit concerns the running time alone: the songs still add up to 60 + 60 = 120.
    QTest::newRow("time around songs at the limit")
        << QList<qint64>{60, 60} << kMax << kMax << qint64(120);
    QTest::newRow("negative durations stop at the bottom")
        << QList<qint64>{kMin, -60} << qint64(0) << kMin << kMin;
    // The running time is 100 + 200 = 300; taking -30 as it stands would make it shorter than the
    // songs.
    QTest::newRow("negative time around songs counts as 0")
        << QList<qint64>{100, 200} << qint64(-30) << qint64(300) << qint64(300);
}

void TestSetlistIntegrity::sumsSaturate() {
    QFETCH(QList<qint64>, durations);
    QFETCH(qint64, timeBetween);
    WorkspaceFixture ws;
    ws.data.settings.timeBetween = timeBetween;
    // The divider comes first, so all the songs fall into its section and its time can be checked
    // against the whole.
    QList<SetlistItemPtr> items{SetlistItem::nonSong(QStringLiteral("Set"), QString(), true)};
    for (qsizetype i = 0; i < durations.size(); ++i) {
        items << song(QStringLiteral("s%1").arg(i), durations[i]);
    }
    // Puts the rows in directly, so the durations need no song files. The figures are worked out
    // by updateSetlistContent, which therefore has to follow before they are read.
    WorkspaceSetUp::setlistRows(ws.manager) = rowsFor(items);
    ws.manager.updateSetlistContent();
    QTEST(ws.manager.runningTime(), "runningTime");
    QTEST(ws.manager.songTime(), "songTime");
    QTEST(ws.manager.setlistRows()[0].sectionTime, "runningTime");
}

QTEST_GUILESS_MAIN(TestSetlistIntegrity)
#include "tst_setlist_integrity.moc"
