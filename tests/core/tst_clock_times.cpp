// Planned clock times: reading and writing times of day, the times of every row from a start
// time, and the start time as part of the working setlist, its file and its printed page.

#include "setlists/clock_times.h"
#include "setlists/print_page.h"
#include "support/workspace_fixture.h"

#include <QtTest>

using clock_times::clockText;
using clock_times::parseTimeOfDay;

namespace {

SetlistItemPtr song(const QString& title, qint64 duration) {
    return SetlistItem::song(title.toLower() + QStringLiteral(".cho"), title, QString(), QString(),
                             duration, 0, 0);
}

// "start-end" per row as clock readings, "-" for a row without times.
QStringList readings(const QList<TableRow>& rows) {
    QStringList texts;
    for (const TableRow& row : rows) {
        if (!row.clockStart || !row.clockEnd) {
            texts << QStringLiteral("-");
            continue;
        }
        texts << clockText(*row.clockStart, false) + u'-' + clockText(*row.clockEnd, false);
    }
    return texts;
}

std::optional<int> at(int hours, int minutes) {
    return hours * 60 + minutes;
}

}  // namespace

class TestClockTimes : public QObject {
    Q_OBJECT
private slots:
    void parseTimeOfDay_data();
    void parseTimeOfDay();
    void fileForm_data();
    void fileForm();
    void clockText_data();
    void clockText();
    void rowTimes_data();
    void rowTimes();
    void workingSetlistStart();
    void undatedSongsPlanned_data();
    void undatedSongsPlanned();
    void startTimeSavedAndLoaded();
    void unreadHeaderKeptBySave_data();
    void unreadHeaderKeptBySave();
    void printedClockTimes_data();
    void printedClockTimes();
};

void TestClockTimes::parseTimeOfDay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("minutes");  // -1: not a time

    const QLocale c = QLocale::c();
    QTest::newRow("24 hours") << "20:30" << c << 20 * 60 + 30;
    QTest::newRow("one-digit hour, spaces") << "  8:05 " << c << 8 * 60 + 5;
    QTest::newRow("dot") << "20.30" << c << 20 * 60 + 30;
    QTest::newRow("h between") << "20h30" << c << 20 * 60 + 30;
    QTest::newRow("midnight") << "0:00" << c << 0;
    QTest::newRow("last minute") << "23:59" << c << 23 * 60 + 59;
    QTest::newRow("pm") << "8:30 PM" << c << 20 * 60 + 30;
    QTest::newRow("pm, no space, lower case") << "8:30pm" << c << 20 * 60 + 30;
    QTest::newRow("hour and pm") << "9 pm" << c << 21 * 60;
    QTest::newRow("p.m.") << "9.15 p.m." << c << 21 * 60 + 15;
    QTest::newRow("noon") << "12:00 PM" << c << 12 * 60;
    QTest::newRow("half past midnight") << "12:30 am" << c << 30;
    QTest::newRow("locale's own form")
        << "20 h 30" << QLocale(QLocale::French, QLocale::Canada) << 20 * 60 + 30;

    QTest::newRow("empty") << "" << c << -1;
    QTest::newRow("bare hour") << "20" << c << -1;
    QTest::newRow("no colon") << "2030" << c << -1;
    QTest::newRow("hour 24") << "24:00" << c << -1;
    QTest::newRow("minute 60") << "20:60" << c << -1;
    QTest::newRow("one minute digit") << "20:3" << c << -1;
    QTest::newRow("13 pm") << "13:00 pm" << c << -1;
    QTest::newRow("0 am") << "0:30 am" << c << -1;
    QTest::newRow("words") << "after the raffle" << c << -1;
    QTest::newRow("unknown suffix") << "8:30 tonight" << c << -1;
}

void TestClockTimes::parseTimeOfDay() {
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(int, minutes);
    const std::optional<int> parsed = clock_times::parseTimeOfDay(text, locale);
    QCOMPARE(parsed.value_or(-1), minutes);
}

void TestClockTimes::fileForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");  // -1: not the file form

    QTest::newRow("two-digit hour") << "20:30" << 20 * 60 + 30;
    QTest::newRow("one-digit hour") << "8:05" << 8 * 60 + 5;
    QTest::newRow("padded") << "08:05" << 8 * 60 + 5;
    QTest::newRow("12-hour form") << "8:05 PM" << -1;
    QTest::newRow("dot") << "20.30" << -1;
    QTest::newRow("seconds") << "20:30:00" << -1;
    QTest::newRow("out of range") << "25:00" << -1;
    QTest::newRow("sign") << "+8:05" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestClockTimes::fileForm() {
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(clock_times::parseFileForm(text).value_or(-1), minutes);
    if (minutes >= 0) {
        // What is written reads back to the same time.
        QCOMPARE(clock_times::parseFileForm(clock_times::fileForm(minutes)), minutes);
    }
}

void TestClockTimes::clockText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("hours24");
    QTest::addColumn<QString>("hours12");

    QTest::newRow("evening") << qint64(22 * 3600 + 47 * 60) << "22:47"
                             << "10:47 PM";
    QTest::newRow("seconds are cut") << qint64(22 * 3600 + 47 * 60 + 59) << "22:47"
                                     << "10:47 PM";
    QTest::newRow("midnight") << qint64(0) << "00:00"
                              << "12:00 AM";
    QTest::newRow("noon") << qint64(12 * 3600) << "12:00"
                          << "12:00 PM";
    QTest::newRow("next day") << qint64(24 * 3600 + 15 * 60) << "00:15"
                              << "12:15 AM";
    QTest::newRow("morning") << qint64(9 * 3600 + 5 * 60) << "09:05"
                             << "9:05 AM";
}

void TestClockTimes::clockText() {
    QFETCH(qint64, seconds);
    QTEST(clock_times::clockText(seconds, false), "hours24");
    QTEST(clock_times::clockText(seconds, true), "hours12");

    // The clock's locale, not the program's, decides the form.
    const QLocale program = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    clock_times::setClockLocale(QLocale(QLocale::German, QLocale::Germany));
    QTEST(clock_times::clockText(seconds), "hours24");
    clock_times::setClockLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QTEST(clock_times::clockText(seconds), "hours12");
    clock_times::setClockLocale(program);
    QLocale::setDefault(program);
}

void TestClockTimes::rowTimes_data() {
    QTest::addColumn<QList<TableRow>>("rows");
    QTest::addColumn<std::optional<int>>("start");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<qint64>("undated");  // how long a song without a duration is taken to last
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("end");

    // A: 4:00, B: 3:00, C: 5:30; songs before the first divider belong to no section.
    const QList<TableRow> sections = rowsFor(
        {song("A", 240), SetlistItem::nonSong("Set 1", {}, true), song("B", 180),
         SetlistItem::nonSong("Tune", {}, false), song("C", 330),
         SetlistItem::nonSong("Encore", {}, true), SetlistItem::nonSong("Empty", {}, true)});
    QTest::newRow("sections, time around songs")
        << sections << at(20, 30) << qint64(60) << qint64(210)
        << QStringList{"20:30-20:35", "20:35-20:45", "20:35-20:39", "20:39-20:39",
                       "20:39-20:45", "20:45-20:45", "20:45-20:45"}
        << "20:45";
    QTest::newRow("no time around songs")
        << sections << at(20, 30) << qint64(0) << qint64(210)
        << QStringList{"20:30-20:34", "20:34-20:42", "20:34-20:37", "20:37-20:37",
                       "20:37-20:42", "20:42-20:42", "20:42-20:42"}
        << "20:42";
    QTest::newRow("across midnight")
        << rowsFor({SetlistItem::nonSong("Late", {}, true), song("A", 600), song("B", 600)})
        << at(23, 50) << qint64(30) << qint64(210)
        << QStringList{"23:50-00:11", "23:50-00:00", "00:00-00:11"} << "00:11";
    QTest::newRow("no start time") << sections << std::optional<int>() << qint64(60) << qint64(210)
                                   << QStringList{"-", "-", "-", "-", "-", "-", "-"} << "-";
    // Nine songs without a duration are half an hour and more, not nothing.
    QList<SetlistItemPtr> undated;
    for (int i = 0; i < 9; ++i) undated << song(QStringLiteral("U%1").arg(i), 0);
    QTest::newRow("songs without a duration")
        << rowsFor(undated.mid(0, 2) + QList<SetlistItemPtr>{song("A", 240)}) << at(20, 0)
        << qint64(0) << qint64(210) << QStringList{"20:00-20:03", "20:03-20:07", "20:07-20:11"}
        << "20:11";
    QTest::newRow("nine songs without a duration")
        << rowsFor(undated) << at(20, 0) << qint64(0) << qint64(210)
        << QStringList{"20:00-20:03", "20:03-20:07", "20:07-20:10", "20:10-20:14", "20:14-20:17",
                       "20:17-20:21", "20:21-20:24", "20:24-20:28", "20:28-20:31"}
        << "20:31";
    QTest::newRow("undated length set to nothing")
        << rowsFor(undated.mid(0, 2)) << at(20, 0) << qint64(60) << qint64(0)
        << QStringList{"20:00-20:01", "20:01-20:02"} << "20:02";
    // A song that claims to last for ever, or a time around songs as long: the times stop at
    // the end of the range instead of wrapping round to some hour of the day.
    const qint64 huge = std::numeric_limits<qint64>::max() - 100;
    QTest::newRow("huge duration")
        << rowsFor({song("A", 60), song("B", huge), song("C", 60)}) << at(23, 59) << qint64(0)
        << qint64(210) << QStringList{"23:59-00:00", "00:00-15:30", "15:30-15:30"} << "15:30";
    QTest::newRow("huge time around songs")
        << rowsFor({song("A", 60), song("B", 60)}) << at(23, 59) << huge << qint64(210)
        << QStringList{"23:59-15:30", "15:30-15:30"} << "15:30";
}

void TestClockTimes::rowTimes() {
    QFETCH(QList<TableRow>, rows);
    QFETCH(std::optional<int>, start);
    QFETCH(qint64, timeBetween);
    QFETCH(qint64, undated);
    QFETCH(QStringList, expected);
    QFETCH(QString, end);

    // Times left from an earlier start must not survive a start that is taken away.
    clock_times::apply(rows, at(1, 0), timeBetween, undated);
    const std::optional<qint64> setEnd = clock_times::apply(rows, start, timeBetween, undated);
    QCOMPARE(readings(rows), expected);
    QCOMPARE(setEnd ? clock_times::clockText(*setEnd, false) : QStringLiteral("-"), end);
}

void TestClockTimes::workingSetlistStart() {
    WorkspaceFixture ws;
    ws.data.settings.timeBetween = 30;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("x"));
    QVERIFY(!m.hasUnsavedChanges());
    QVERIFY(!m.setlistEnd());
    QVERIFY(!m.setlistRows()[0].clockStart);

    m.setStartTime(at(21, 0));
    QVERIFY(m.hasUnsavedChanges());
    QCOMPARE(*m.setlistEnd(), 21 * 3600 + m.runningTime());
    // Angie 4:30 + 30 s, so the divider's section starts five minutes in.
    QCOMPARE(*m.setlistRows()[1].clockStart, 21 * 3600 + 300);

    // Edits and settings changes move the times along with the running time.
    m.removeSelectedFromList();
    m.moveItem(0, 2);
    QCOMPARE(*m.setlistRows()[0].clockStart, 21 * 3600);
    QCOMPARE(*m.setlistEnd(), 21 * 3600 + m.runningTime());
    ws.data.settings.timeBetween = 0;
    m.updateSetlistContent();
    QCOMPARE(*m.setlistEnd(), 21 * 3600 + m.runningTime());

    // The same start again is no change; clearing forgets it.
    m.saveSetlist(QStringLiteral("x"));
    m.setStartTime(at(21, 0));
    QVERIFY(!m.hasUnsavedChanges());
    m.setStartTime(std::nullopt);
    QVERIFY(m.hasUnsavedChanges());
    QVERIFY(!m.setlistEnd());
    QVERIFY(!m.setlistRows()[0].clockStart);
    m.setStartTime(at(20, 0));
    m.clearSetlist();
    QVERIFY(!m.setlistStart());
    QVERIFY(!m.setlistEnd());
}

void TestClockTimes::undatedSongsPlanned_data() {
    QTest::addColumn<qint64>("undated");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("note");
    // Setlist Gig is Dust alone, a song without a duration; a minute around songs.
    QTest::newRow("default length") << Settings::kDefaultUndatedSongLength << "20:04"
                                    << "; 1 without a duration, counted as 3:30";
    QTest::newRow("five minutes") << qint64(300) << "20:06"
                                  << "; 1 without a duration, counted as 5:00";
    QTest::newRow("nothing") << qint64(0) << "20:01"
                             << "; 1 without a duration, counted as 0:00";
}

// Songs without a duration take the set length in the clock times, the end and the printed
// page, and say so; the running time stays the sum of the durations the songs give.
void TestClockTimes::undatedSongsPlanned() {
    QFETCH(qint64, undated);
    QFETCH(QString, end);
    QFETCH(QString, note);
    WorkspaceFixture ws;
    ws.loadLibrary();
    QCOMPARE(ws.data.settings.undatedSongLength, Settings::kDefaultUndatedSongLength);
    ws.data.settings.undatedSongLength = undated;
    ws.data.settings.timeBetween = 60;
    ws.data.settings.printClockTimes = true;
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("Gig"));
    m.setStartTime(at(20, 0));
    QCOMPARE(m.undatedSongs(), 1);
    QCOMPARE(m.runningTime(), 60);
    QCOMPARE(clock_times::clockText(*m.setlistEnd(), false), end);
    QCOMPARE(clock_times::undatedNote(m.undatedSongs(), undated), note);

    QCOMPARE(m.createHTML(), 0);
    const QString page = QString::fromUtf8(ws.folder.read(QStringLiteral("Setlists/output.html")));
    const QString summary = QStringLiteral("running time: 0:01:00 (0:00:00); starts 20:00, ends ");
    QVERIFY2(page.contains(summary + clock_times::clockText(*m.setlistEnd()) + note),
             qPrintable(page));

    // A setlist whose songs all give a duration reads as before.
    m.loadSetlist(QStringLiteral("x"));
    QCOMPARE(m.undatedSongs(), 0);
    QCOMPARE(clock_times::undatedNote(m.undatedSongs(), undated), QString());
}

void TestClockTimes::startTimeSavedAndLoaded() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("Gig"));
    m.setStartTime(at(8, 5));
    QCOMPARE(m.saveSetlist(QStringLiteral("Late")), 0);
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/Late.txt")),
             QByteArray("/start 08:05\ndust\n"));
    QCOMPARE(ws.data.getSetlist(QStringLiteral("Late"))->startTime, at(8, 5));

    ws.reload();
    m.clearSetlist();
    m.loadSetlist(QStringLiteral("Late"));
    QCOMPARE(m.setlistStart(), at(8, 5));
    QVERIFY(!m.hasUnsavedChanges());
    QCOMPARE(*m.setlistRows()[0].clockStart, 8 * 3600 + 5 * 60);

    // Without a start time the file is as it always was.
    m.setStartTime(std::nullopt);
    QCOMPARE(m.saveSetlist(), 0);
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/Late.txt")), QByteArray("dust\n"));
    m.loadSetlist(QStringLiteral("x"));
    QVERIFY(!m.setlistStart());
}

// A save never drops text above the first entry that Corvelle cannot read: it goes back exactly
// as it was, below the start time the setlist has now.
void TestClockTimes::unreadHeaderKeptBySave_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("written");  // the header as the save writes it

    QTest::newRow("hour out of range")
        << QByteArray("/start 25:99\n") << QByteArray("/start 25:99\n");
    QTest::newRow("time and words")
        << QByteArray("/start 20:30 garbage\n") << QByteArray("/start 20:30 garbage\n");
    QTest::newRow("full-width digits")
        << QByteArray("/start \xEF\xBC\x92\xEF\xBC\x90:\xEF\xBC\x93\xEF\xBC\x90\n")
        << QByteArray("/start \xEF\xBC\x92\xEF\xBC\x90:\xEF\xBC\x93\xEF\xBC\x90\n");
    QTest::newRow("a note, spaces kept")
        << QByteArray("/  Crown, doors 7  \r\n") << QByteArray("/  Crown, doors 7  \n");
    // One it reads is the setlist's start time, written in the file's own form.
    QTest::newRow("12 hours is read") << QByteArray("/start 8:30pm\n/ bring capo\n")
                                      << QByteArray("/start 20:30\n/ bring capo\n");
}

void TestClockTimes::unreadHeaderKeptBySave() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, written);
    WorkspaceFixture ws;
    writeLibrary(ws.folder);
    ws.folder.write(QStringLiteral("Setlists/Gig.txt"), header + "dust\n");
    ws.reload();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("Gig"));
    m.addNonSong(1, QStringLiteral("Break"), QString(), true);
    QCOMPARE(m.saveSetlist(), 0);
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/Gig.txt")), written + "dust\n--- Break ---\n");
}

void TestClockTimes::printedClockTimes_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("startSet");
    QTest::addColumn<QStringList>("pieces");

    // With the option off, or no start to plan from, the page is the one printed before.
    QTest::newRow("option off") << false << true << QStringList();
    QTest::newRow("no start time") << true << false << QStringList();
    // Setlist x with no time around songs: Angie 4:30, Set 1 (Blue 3:20, Tune, Angie 4:30),
    // Encore (Creep 3:00).
    QTest::newRow("option on")
        << true << true
        << QStringList{
               "<tr class=whtback>\n<td class=\"cent\">20:30</td>\n<td class=\"cent\">1</td>",
               "<tr class=divi>\n<td class=\"cent\">20:34\u201320:42</td>\n<td></td>\n"
               "<td>Set 1</td>",
               "<tr class=inst>\n<td></td>\n<td></td>\n<td>Tune</td>",
               "<td class=\"cent\">20:37</td>\n<td class=\"cent\">2</td>",
               "<td class=\"cent\">20:42\u201320:45</td>\n<td></td>\n<td>Encore</td>",
               "<p>4 songs; running time: 0:15:20; starts 20:30, ends 20:45"};
}

void TestClockTimes::printedClockTimes() {
    QFETCH(bool, option);
    QFETCH(bool, startSet);
    QFETCH(QStringList, pieces);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("x"));
    const QString plain = print_page::createHTML(QStringLiteral("x"), m.setlistRows(), 0, true);

    ws.data.settings.printClockTimes = option;
    if (startSet) m.setStartTime(at(20, 30));
    QCOMPARE(m.createHTML(), 0);
    const QString page = QString::fromUtf8(ws.folder.read(QStringLiteral("Setlists/output.html")));
    if (pieces.isEmpty()) {
        QCOMPARE(page, plain);
        return;
    }
    for (const QString& piece : pieces) QVERIFY2(page.contains(piece), qPrintable(piece));
    QVERIFY(page.endsWith(QStringLiteral("ends 20:45")));
}

int main(int argc, char** argv) {
    // Clock readings in the 24-hour form wherever the tests run.
    QLocale::setDefault(QLocale::c());
    QCoreApplication app(argc, argv);
    TestClockTimes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clock_times.moc"
