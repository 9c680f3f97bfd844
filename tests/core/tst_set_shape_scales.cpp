// The scales of the set-shape strip: tempo on round bpm ticks whatever the set's own range, and
// the sentence for songs that give nothing to draw.

#include "setlists/set_shape.h"
#include "workspace/workspace.h"

#include <QtTest>

namespace {

QList<TableRow> songs(const QList<QPair<qint64, qint64>>& energyAndTempo) {
    QList<TableRow> rows;
    for (const auto& [energy, tempo] : energyAndTempo) {
        rows.append(TableRow(SetlistItem::song(QStringLiteral("s.cho"), QStringLiteral("S"),
                                               QString(), QString(), 180, energy, tempo)));
    }
    rows.append(TableRow(SetlistItem::nonSong(QStringLiteral("Set 2"), QString(), true)));
    return rows;
}

}  // namespace

class TestSetShapeScales : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tempoAxis_data() {
        QTest::addColumn<QList<qint64>>("tempos");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        QTest::addColumn<QList<qint64>>("ticks");
        // Two ballads are not drawn as the slowest and the fastest song there is.
        QTest::newRow("ballads") << QList<qint64>{66, 72} << qint64(40) << qint64(200)
                                 << QList<qint64>{60, 100, 140, 180};
        QTest::newRow("one song") << QList<qint64>{120} << qint64(40) << qint64(200)
                                  << QList<qint64>{60, 100, 140, 180};
        QTest::newRow("reels past 200") << QList<qint64>{110, 232} << qint64(40) << qint64(240)
                                        << QList<qint64>{60, 100, 140, 180, 220};
        QTest::newRow("a dirge under 40") << QList<qint64>{30, 90} << qint64(20) << qint64(200)
                                          << QList<qint64>{60, 100, 140, 180};
        QTest::newRow("no tempo") << QList<qint64>{0, 0} << qint64(0) << qint64(0)
                                  << QList<qint64>{};
    }

    void tempoAxis() {
        QFETCH(QList<qint64>, tempos);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        QFETCH(QList<qint64>, ticks);
        QList<QPair<qint64, qint64>> given;
        for (const qint64 tempo : tempos) given.append({3, tempo});
        const set_shape::TempoAxis axis = set_shape::tempoAxis(songs(given));
        QCOMPARE(axis.low, low);
        QCOMPARE(axis.high, high);
        QCOMPARE(axis.ticks, ticks);
        QCOMPARE(axis.valid(), high > 0);
    }

    void energyTopIsFiveOrMore() {
        QCOMPARE(set_shape::energyTop(songs({{2, 0}, {3, 0}})), qint64(5));
        QCOMPARE(set_shape::energyTop(songs({{2, 0}, {8, 0}})), qint64(8));
    }

    // Songs that give neither get a sentence instead of a drawing; one that is missing is named.
    void missingNote() {
        const auto note = [](const QList<QPair<qint64, qint64>>& given) {
            return set_shape::missingNote(set_shape::given(songs(given)));
        };
        QVERIFY(note({{0, 0}, {0, 0}}).contains(QLatin1String("no energy or tempo")));
        QVERIFY(note({{0, 100}}).contains(QLatin1String("energy")));
        QVERIFY(note({{3, 0}}).contains(QLatin1String("tempo")));
        QCOMPARE(note({{3, 100}, {0, 0}}), QString());
    }
};

QTEST_GUILESS_MAIN(TestSetShapeScales)
#include "tst_set_shape_scales.moc"
