/*
 * Checks a lookup table that is handed positions and reads the names behind them through a
 * callback, then the song container of the scan cache. Names live in a vector owned by each test,
 * and the same callback goes to both add and find, so a position means the same name in each call.
 * The table tests expect add to return the position that holds the name, and find to return it
 * again or -1. The last test expects a repeated name to replace the song while its place in the
 * order stays.
 */
#include "library/library.h"
#include "library/position_table.h"

#include <QtTest>

#include <vector>

class TestPositionTable : public QObject {
    Q_OBJECT

private slots:
    void findsEveryNameAdded_data();
    void findsEveryNameAdded();
    void keepsTheFirstOfEqualNames();
    void songsOfANameAddedAgainTakeItsPlace();
};

void TestPositionTable::findsEveryNameAdded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("reserved");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one") << 1 << false;
    // Grown several times while filled, each time spreading what it held again.
    QTest::newRow("grown") << 3000 << false;
    QTest::newRow("reserved") << 3000 << true;
}

void TestPositionTable::findsEveryNameAdded() {
    QFETCH(int, count);
    QFETCH(bool, reserved);
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) names.push_back(QStringLiteral("Song %1.cho").arg(i));
    // The view points into the vector's strings, so names must be filled before the first add and
    // left unchanged while the table is in use.
    const auto nameAt = [&names](qsizetype p) { return QStringView(names[std::size_t(p)]); };
    PositionTable table;
    if (reserved) table.reserve(count);
    for (int i = 0; i < count; ++i) QCOMPARE(table.add(i, nameAt), qsizetype(i));
    QCOMPARE(table.size(), qsizetype(count));
    for (int i = 0; i < count; ++i) QCOMPARE(table.find(names[std::size_t(i)], nameAt), i);
    // Absent names, among them one that is a prefix of many present ones and the empty name.
    for (const QString& absent : {QStringLiteral("Song 1"), QStringLiteral("song 1.cho"),
                                  QStringLiteral("Song 99999.cho"), QString()}) {
        // In the "empty" row this searches a table to which nothing was ever added.
        QCOMPARE(table.find(absent, nameAt), qsizetype(-1));
    }
}

void TestPositionTable::keepsTheFirstOfEqualNames() {
    const std::vector<QString> names{"b.cho", "a.cho", "b.cho", "c.cho", "a.cho"};
    const auto nameAt = [&names](qsizetype p) { return QStringView(names[std::size_t(p)]); };
    PositionTable table;
    // Position 2 repeats "b.cho" from position 0, so add answers 0; position 4 repeats "a.cho" and
    // answers 1. Five adds thus leave three names.
    const std::vector<qsizetype> held{0, 1, 0, 3, 1};
    for (qsizetype i = 0; i < qsizetype(names.size()); ++i) {
        QCOMPARE(table.add(i, nameAt), held[std::size_t(i)]);
    }
    QCOMPARE(table.size(), qsizetype(3));
    QCOMPARE(table.find(u"a.cho", nameAt), qsizetype(1));
    QCOMPARE(table.find(u"b.cho", nameAt), qsizetype(0));
}

void TestPositionTable::songsOfANameAddedAgainTakeItsPlace() {
    ScanCache::Songs songs;
    const auto add = [&songs](const QString& listed, const QString& title) {
        ScanCache::Song song;
        song.listed = listed;
        song.item = SetlistItem::song(listed, title, QString(), QString(), 0, 0, 0);
        songs.add(std::move(song));
    };
    add(QStringLiteral("one.cho"), QStringLiteral("One"));
    add(QStringLiteral("two.cho"), QStringLiteral("Two"));
    add(QStringLiteral("one.cho"), QStringLiteral("One again"));
    add(QStringLiteral("three.cho"), QStringLiteral("Three"));
    QCOMPARE(songs.size(), qsizetype(3));
    QCOMPARE(songs.find(u"one.cho")->item->title, QStringLiteral("One again"));
    QStringList order;
    for (const ScanCache::Song& song : songs) order << song.listed;
    // "one.cho" was added again after "two.cho" yet still comes first.
    QCOMPARE(order, (QStringList{"one.cho", "two.cho", "three.cho"}));
    QVERIFY(songs.contains(u"three.cho"));
    QVERIFY(!songs.contains(u"four.cho"));
}

QTEST_GUILESS_MAIN(TestPositionTable)
#include "tst_position_table.moc"
