// The gig pack's running order and its plain text: keys of the night, capos, notes, sections
// with their breaks and clock times, as the band reads them in a chat.

#include "setlists/clock_times.h"
#include "setlists/gig_pack.h"
#include "support/workspace_fixture.h"

#include <QtTest>

class TestGigPack : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so each one starts with
    // the same clock format whatever the machine's language.
    void init() { clock_times::setClockLocale(QLocale::c()); }
    void plainText_data();
    void plainText();
    void runningOrderEntries();
};

void TestGigPack::plainText_data() {
    QTest::addColumn<QByteArray>("setlist");
    QTest::addColumn<QString>("text");

    // Angie lasts 4:30, so the 7:30 total leaves 3:00 for Creep. Creep has no key in the expected
    // text, and then its separator is left out as well.
    QTest::newRow("no times, written keys") << QByteArray("angie\ncreep\n")
                                            << "Gig\nWed 16 Dec 2026 \u00b7 2 songs \u00b7 7:30\n"
                                               "1. Angie \u00b7 Am\n2. Creep\n";
    QTest::newRow("gig key, capo and note")
        << QByteArray("angie\n/key Cm\n/capo 2\n/note cut last chorus\ncreep\n/optional\n")
        << "Gig\nWed 16 Dec 2026 \u00b7 2 songs \u00b7 7:30\n"
           "1. Angie \u00b7 Cm, capo 2\n   cut last chorus\n2. Creep (optional)\n";
    // Angie runs from 20:00 to 20:04:30, the break moves Set 2 to 20:19:30 and Creep ends at
    // 20:22:30. Readings drop the seconds, so these show as 20:04, 20:19 and 20:22. The break is
    // not part of the 7:30, and song numbers start again at 1 in each section.
    QTest::newRow("sections, comments, break and clock times")
        << QByteArray(
               "/start 20:00\n--- Set 1 ---\n/tune first\nangie\n- Thank the crew -\n"
               "/wave\n--- Set 2 ---\n\n/break 15:00\ncreep\n")
        << "Gig\nWed 16 Dec 2026 \u00b7 20:00\u201320:22 \u00b7 2 songs \u00b7 7:30\n"
           "\n== Set 1 \u00b7 20:00\u201320:04 ==\n   tune first\n"
           "1. Angie \u00b7 Am \u00b7 20:00\n   > Thank the crew\n     wave\n"
           "\n(15:00 break)\n== Set 2 \u00b7 20:19\u201320:22 ==\n"
           "1. Creep \u00b7 20:19\n";
    // The missing song stays in the list but has no number and adds nothing to the count or the
    // total.
    QTest::newRow("a line whose file is gone")
        << QByteArray("angie\nGone Song\n")
        << "Gig\nWed 16 Dec 2026 \u00b7 1 song \u00b7 4:30\n1. Angie \u00b7 Am\nGone Song (file "
           "missing)\n";
}

void TestGigPack::plainText() {
    QFETCH(QByteArray, setlist);
    QFETCH(QString, text);
    WorkspaceFixture ws;
    writeLibrary(ws.folder);
    ws.folder.write(QStringLiteral("angie.pro"),
                    "{title: Angie}\n{key: Am}\n{duration: 4:30}\n[Am]Angie\n");
    ws.folder.write(QStringLiteral("Setlists/Gig.txt"), setlist);
    // The files must be in place before the reload, and the reload must come before the setlist is
    // loaded, because its lines are matched to library songs.
    ws.reload();
    ws.manager.loadSetlist(QStringLiteral("Gig"));
    // The date is passed in, so the heading doesn't depend on the day the test runs.
    const gig_pack::RunningOrder order = gig_pack::runningOrder(ws.manager, QDate(2026, 12, 16));
    QCOMPARE(gig_pack::plainText(order), text);
}

void TestGigPack::runningOrderEntries() {
    WorkspaceFixture ws;
    writeLibrary(ws.folder);
    ws.folder.write(QStringLiteral("angie.pro"), "{title: Angie}\n{key: Am}\n{duration: 4:30}\n");
    ws.folder.write(QStringLiteral("Setlists/Gig.txt"),
                    "--- Set 2 ---\n/after the break\n\n/break 20:00\nangie\n/key Cm\n");
    ws.reload();
    ws.manager.loadSetlist(QStringLiteral("Gig"));
    const gig_pack::RunningOrder order = gig_pack::runningOrder(ws.manager, QDate(2026, 12, 16));
    // Checked before the entries are taken by position, since a shorter list would make those
    // accesses invalid.
    QCOMPARE(order.entries.size(), 2);
    const gig_pack::Entry& section = order.entries[0];
    QCOMPARE(section.kind, gig_pack::EntryKind::section);
    QCOMPARE(section.note, QStringLiteral("after the break"));
    QCOMPARE(section.breakLength, 20 * 60);
    const gig_pack::Entry& song = order.entries[1];
    QCOMPARE(song.fileName, QStringLiteral("angie.pro"));
    QCOMPARE(song.writtenKey, QStringLiteral("Am"));
    // The key for the night is kept next to the written one instead of replacing it, so both can
    // be checked.
    QCOMPARE(song.key, QStringLiteral("Cm"));
    QCOMPARE(song.number, 1);
}

QTEST_GUILESS_MAIN(TestGigPack)
#include "tst_gig_pack.moc"
