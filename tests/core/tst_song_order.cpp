// The song table's orders of titles and artists follow the language (accents, case, numbers),
// and so does the order all songs and a book are first shown in.

#include "workspace/prepared_rows.h"
#include "workspace/song_order.h"
#include "workspace/workspace.h"

#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QList<TableRow> rowsOf(const QStringList& texts, bool asArtists) {
    QList<TableRow> rows;
    for (const QString& text : texts) {
        rows.append(TableRow(SetlistItem::song(text + QStringLiteral(".cho"),
                                               asArtists ? QStringLiteral("Same") : text,
                                               asArtists ? text : QString(), QString(), 0, 0, 0)));
    }
    return rows;
}

QStringList textsOf(const QList<TableRow>& rows, bool asArtists) {
    QStringList texts;
    for (const TableRow& row : rows) texts << (asArtists ? row.item->artist : row.item->title);
    return texts;
}

}  // namespace

class TestSongOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { song_order::setTextLocale(QLocale::system()); }

    void byTitleAndArtist_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("accent beside its letter")
            << "en_US" << QStringList{"Cecilia", "Danny Boy", "\u00C7a plane pour moi", "Bravo"}
            << QStringList{"Bravo", "\u00C7a plane pour moi", "Cecilia", "Danny Boy"};
        QTest::newRow("numbers by value") << "en_US" << QStringList{"Song 10", "Song 2", "Song 1"}
                                          << QStringList{"Song 1", "Song 2", "Song 10"};
        QTest::newRow("case aside")
            << "en_US" << QStringList{"beta", "Alpha", "alpha zulu", "Gamma"}
            << QStringList{"Alpha", "alpha zulu", "beta", "Gamma"};
        QTest::newRow("no language chosen") << "C" << QStringList{"\u00C9t\u00E9", "zebra", "Echo"}
                                            << QStringList{"Echo", "\u00C9t\u00E9", "zebra"};
        QTest::newRow("Swedish puts \u00C5 after Z")
            << "sv_SE" << QStringList{"\u00C5ngest", "Zorn", "Abba"}
            << QStringList{"Abba", "Zorn", "\u00C5ngest"};
    }

    void byTitleAndArtist() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        song_order::setTextLocale(QLocale(language));
        for (const bool artists : {false, true}) {
            QList<TableRow> rows = rowsOf(texts, artists);
            song_order::sortRows(rows, artists ? Sort::artist : Sort::title);
            QCOMPARE(textsOf(rows, artists), sorted);
            // One comparison agrees with the whole sort: a reload places a changed row by it.
            for (qsizetype i = 1; i < rows.size(); ++i) {
                QVERIFY(!song_order::sortsBefore(artists ? Sort::artist : Sort::title,
                                                 *rows[i].item, *rows[i - 1].item));
            }
        }
    }

    // All songs and a book are first shown by title in the language's order, which a reload
    // keeps by placing changed rows with the same comparison.
    void firstShownOrderFollowsTheLanguage() {
        song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
        QList<SetlistItemPtr> items;
        for (const QString& title : {u"Zombie"_s, u"blue 166"_s, u"\u00C7a plane pour moi"_s,
                                     u"Cecilia"_s, u"blue 1024"_s}) {
            items << SetlistItem::song(title + u".cho"_s, title, {}, {}, 0, 0, 0);
        }
        QList<TableRow> rows;
        fillTitleOrderedRows(rows, items);
        const QStringList order{u"blue 166"_s, u"blue 1024"_s, u"\u00C7a plane pour moi"_s,
                                u"Cecilia"_s, u"Zombie"_s};
        QCOMPARE(textsOf(rows, false), order);
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QVERIFY(song_order::sortsBefore(Sort::original, *rows[i - 1].item, *rows[i].item));
        }
        // The records themselves stay in the order they came in.
        QCOMPARE(items.first()->title, u"Zombie"_s);
    }
};

QTEST_GUILESS_MAIN(TestSongOrder)
#include "tst_song_order.moc"
