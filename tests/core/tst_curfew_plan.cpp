// Planning a set against its end time: clock times with breaks, the time to spare or over, the
// optional songs to drop, the plan re-based on the time a song actually started, and sets that
// run past midnight.

#include "setlists/clock_times.h"
#include "setlists/curfew_plan.h"

#include <QtTest>

using curfew_plan::Entry;

namespace {

// "S10" a song of ten minutes (time around it included), "S10o" an optional one, "D15" a
// divider with a fifteen-minute break, "D" one without, "I" an instruction.
QList<Entry> entries(const QString& written) {
    // The first letter picks the kind and the rest is minutes, so "S5o" loses its "o" and becomes
    // 300 seconds, optional. A bare "D" or "I" leaves an empty number, which converts to 0.
    // Skipping empty parts matters because front() needs a word with at least one character.
    QList<Entry> out;
    for (const QString& word : written.split(u' ', Qt::SkipEmptyParts)) {
        Entry entry;
        QString digits = word.mid(1);
        entry.optional = digits.endsWith(u'o');
        if (entry.optional) digits.chop(1);
        const qint64 minutes = digits.toLongLong();
        if (word.front() == u'S') {
            entry.song = true;
            entry.length = minutes * 60;
        } else if (word.front() == u'D') {
            entry.breakBefore = minutes * 60;
        }
        out.append(entry);
    }
    return out;
}

// Minutes since midnight, the unit the planner takes for start and end. Hours are not wrapped, so
// at(24, 10) gives 1450, ten past midnight on the following day.
int at(int hours, int minutes) {
    return hours * 60 + minutes;
}

// Plan starts are seconds on the set's clock, which may run beyond 24 hours. Comparing them as
// clock text keeps the tables readable and also shows that 24:10 reads as 00:10.
QStringList clockTexts(const QList<qint64>& seconds) {
    QStringList out;
    for (qint64 s : seconds) out << clock_times::clockText(s, false);
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test and pairs it by name with the slot ending in _data,
// which fills the table first. The test slot then runs once per row, so renaming one of a pair
// means renaming the other.
class TestCurfewPlan : public QObject {
    Q_OBJECT
private slots:
    void plans_data();
    void plans();
    void rebased_data();
    void rebased();
    void onSetClock();
    void overBySecondsReadsAsMinutes();
};

// Values are streamed in the order the columns are declared and must have exactly the column's
// type. The drops are positions in the whole set, counting dividers and instructions, not
// positions among the songs.
void TestCurfewPlan::plans_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");  // -1: no end time
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("drops");
    QTest::addColumn<bool>("suffice");

    // Two songs end at 20:20 and the break moves the divider to 20:35. A divider takes no time of
    // its own, so the next song shares that start and ends at 20:45, 15 minutes before 21:00.
    QTest::newRow("on time, with a break") << "S10 S10 D15 S10" << at(20, 0) << at(21, 0)
                                           << QStringList{"20:00", "20:10", "20:35", "20:35"}
                                           << "ends 20:45, 15 min to spare" << QList<int>{} << true;
    QTest::newRow("no end time") << "S10 I S10" << at(20, 0) << -1
                                 << QStringList{"20:00", "20:10", "20:10"} << "ends 20:20"
                                 << QList<int>{} << true;
    QTest::newRow("one long optional song is enough")
        << "S10 S5o S10o S10" << at(20, 0) << at(20, 25)
        << QStringList{"20:00", "20:10", "20:15", "20:25"} << "ends 20:35, 10 min over"
        << QList<int>{2} << true;
    // The set is 5 minutes over and each of the optional songs at 0, 1 and 3 would cover that
    // alone. The tie goes to the last of them, position 3.
    QTest::newRow("of equal songs the later") << "S5o S5o S5 S5o" << at(20, 0) << at(20, 15)
                                              << QStringList{"20:00", "20:05", "20:10", "20:15"}
                                              << "ends 20:20, 5 min over" << QList<int>{3} << true;
    // The two later songs save 4 + 4 = 8 minutes, exactly enough, yet the single ten-minute song
    // at 0 wins because fewer drops come first.
    QTest::newRow("fewest songs before later songs")
        << "S10o S4o S4o" << at(20, 0) << at(20, 10) << QStringList{"20:00", "20:10", "20:14"}
        << "ends 20:18, 8 min over" << QList<int>{0} << true;
    // No single song covers 12 minutes, and a six with the three saves just 9. The pairs of sixes
    // are 0 and 1, 0 and 3, 1 and 3, and the latest one is expected.
    QTest::newRow("two songs, the latest pair")
        << "S6o S6o S2 S6o S3o" << at(20, 0) << at(20, 11)
        << QStringList{"20:00", "20:06", "20:12", "20:14", "20:20"} << "ends 20:23, 12 min over"
        << QList<int>{1, 3} << true;
    // The optional songs are still listed when they can't save enough: 5 of the 10 minutes here.
    // The last column is what tells this case from a real solution.
    QTest::newRow("optional songs not enough")
        << "S10 S5o S10" << at(20, 0) << at(20, 15) << QStringList{"20:00", "20:10", "20:15"}
        << "ends 20:25, 10 min over" << QList<int>{1} << false;
    QTest::newRow("break counts against the end time")
        << "S10 D20 S10o" << at(20, 0) << at(20, 35) << QStringList{"20:00", "20:30", "20:30"}
        << "ends 20:40, 5 min over" << QList<int>{2} << true;
    // The end time, minute 30 of the day, is smaller than the start, so it belongs to the next
    // day. Ending exactly on it counts as on time, with 0 minutes to spare.
    QTest::newRow("past midnight, on time")
        << "S20 D10 S20" << at(23, 40) << at(0, 30) << QStringList{"23:40", "00:10", "00:10"}
        << "ends 00:30, 0 min to spare" << QList<int>{} << true;
    QTest::newRow("past midnight, over")
        << "S20 S20o" << at(23, 50) << at(0, 15) << QStringList{"23:50", "00:10"}
        << "ends 00:30, 15 min over" << QList<int>{1} << true;
    // From 20:10 to 19:00 the next day is 22 hours 50 minutes, hence 1370. An end time before the
    // start is never taken as already missed.
    QTest::newRow("end time before the start is the next day")
        << "S10" << at(20, 0) << at(19, 0) << QStringList{"20:00"}
        << "ends 20:10, 1370 min to spare" << QList<int>{} << true;
}

void TestCurfewPlan::plans() {
    QFETCH(QString, set);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QStringList, starts);
    QFETCH(QList<int>, drops);
    QFETCH(bool, suffice);

    // The table's -1 becomes an empty optional here, so the planner itself never sees a negative
    // end time.
    const curfew_plan::Plan plan =
        curfew_plan::plan(entries(set), start, end < 0 ? std::nullopt : std::optional<int>(end));
    QCOMPARE(clockTexts(plan.starts), starts);
    QTEST(curfew_plan::endText(plan), "text");
    QCOMPARE(plan.drops, drops);
    QCOMPARE(plan.dropsSuffice, suffice);
    // The check on end comes first so that plan.curfew is not dereferenced in the row without an
    // end time.
    QCOMPARE(plan.over(), end >= 0 && plan.end > *plan.curfew);
}

// The current column is the position of the entry that has just started. Entries before it keep
// their planned starts, and those from it onwards follow the actual time.
void TestCurfewPlan::rebased_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("current");
    QTest::addColumn<qint64>("actual");  // seconds on the set's clock
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("drops");

    const QString set = QStringLiteral("S10 S10o S10 S10o S10");
    QTest::newRow("as planned") << set << at(20, 0) << at(20, 50) << 2 << qint64(at(20, 20)) * 60
                                << QStringList{"20:00", "20:10", "20:20", "20:30", "20:40"}
                                << "ends 20:50, 0 min to spare" << QList<int>{};
    // The optional song already played is not offered.
    QTest::newRow("late: only later songs drop")
        << set << at(20, 0) << at(20, 50) << 2 << qint64(at(20, 25)) * 60
        << QStringList{"20:00", "20:10", "20:25", "20:35", "20:45"} << "ends 20:55, 5 min over"
        << QList<int>{3};
    QTest::newRow("early") << set << at(20, 0) << at(20, 50) << 2 << qint64(at(20, 15)) * 60
                           << QStringList{"20:00", "20:10", "20:15", "20:25", "20:35"}
                           << "ends 20:45, 5 min to spare" << QList<int>{};
    // Both optional songs, 1 and 3, lie before the current entry 4, so there is nothing to offer
    // although the set is 15 minutes over.
    QTest::newRow("nothing left to drop")
        << set << at(20, 0) << at(20, 50) << 4 << qint64(at(20, 55)) * 60
        << QStringList{"20:00", "20:10", "20:20", "20:30", "20:55"} << "ends 21:05, 15 min over"
        << QList<int>{};
    // The current song is optional itself but has already started, so just position 3 is offered.
    // It saves 10 of the 25 minutes; this table has no column for whether the drops suffice.
    QTest::newRow("past midnight") << set << at(23, 30) << at(0, 20) << 1
                                   << curfew_plan::onSetClock(at(23, 30), qint64(at(0, 5)) * 60)
                                   << QStringList{"23:30", "00:05", "00:15", "00:25", "00:35"}
                                   << "ends 00:45, 25 min over" << QList<int>{3};
}

void TestCurfewPlan::rebased() {
    QFETCH(QString, set);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, current);
    QFETCH(qint64, actual);
    QFETCH(QStringList, starts);
    QFETCH(QList<int>, drops);

    const curfew_plan::Plan plan = curfew_plan::rebase(entries(set), start, end, current, actual);
    QCOMPARE(clockTexts(plan.starts), starts);
    QTEST(curfew_plan::endText(plan), "text");
    QCOMPARE(plan.drops, drops);
}

void TestCurfewPlan::onSetClock() {
    // Past midnight the reading belongs to the next day; a little before the start, to the same.
    QCOMPARE(curfew_plan::onSetClock(at(23, 40), qint64(at(0, 10)) * 60), qint64(at(24, 10)) * 60);
    // A reading earlier than the start isn't enough to move it to the next day: 19:55 stays five
    // minutes before a 20:00 start, while 00:10 after a 23:40 start becomes 24:10.
    QCOMPARE(curfew_plan::onSetClock(at(20, 0), qint64(at(19, 55)) * 60), qint64(at(19, 55)) * 60);
    QCOMPARE(curfew_plan::onSetClock(at(20, 0), qint64(at(23, 59)) * 60), qint64(at(23, 59)) * 60);
}

void TestCurfewPlan::overBySecondsReadsAsMinutes() {
    Entry song;
    song.song = true;
    // The odd 30 seconds put the end between two clock minutes, which the whole-minute songs of
    // the tables can't do.
    song.length = 10 * 60 + 30;
    // 20:10:30 against 20:10: the clock still reads 20:10, but the set is over.
    const curfew_plan::Plan over = curfew_plan::plan({song}, at(20, 0), at(20, 10));
    QVERIFY(over.over());
    QCOMPARE(curfew_plan::endText(over), QStringLiteral("ends 20:10, 1 min over"));
    // From 20:10:30 to 20:12 is 90 seconds, shown as 2 minutes, just as the 30 seconds over above
    // show as 1. The text therefore never claims 0 minutes over for a set that is over.
    const curfew_plan::Plan spare = curfew_plan::plan({song}, at(20, 0), at(20, 12));
    QCOMPARE(curfew_plan::endText(spare), QStringLiteral("ends 20:10, 2 min to spare"));
}

int main(int argc, char** argv) {
    // Set before any test runs, so that text formatted through the default locale doesn't depend
    // on the language of the machine.
    QLocale::setDefault(QLocale::c());
    QCoreApplication app(argc, argv);
    TestCurfewPlan test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_curfew_plan.moc"
