// The song table's orders of titles and artists follow the language (accents, case, numbers),
// and so does the order all songs and a book are first shown in.

#include "support/messy_songs.h"
#include "support/workspace_fixture.h"
#include "workspace/prepared_rows.h"
#include "workspace/song_order.h"
#include "workspace/text_ranks.h"
#include "workspace/workspace.h"

#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <limits>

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

// The order a header click must give: a stable sort by the one comparison, row after row.
QList<TableRow> comparedOrder(QList<TableRow> rows, Sort sort) {
    if (sort == Sort::original) return rows;
    std::stable_sort(rows.begin(), rows.end(), [sort](const TableRow& a, const TableRow& b) {
        return song_order::sortsBefore(sort, *a.item, *b.item);
    });
    return rows;
}

// Rows in an order of their own, so ties have one to keep.
QList<TableRow> shuffledRows(const QList<SetlistItemPtr>& items) {
    QList<TableRow> rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        rows.append(TableRow(items[(i * 37 + 11) % items.size()]));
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

    // Ranks made with the library order rows exactly as collating them does, ties in their order,
    // whatever happened to the records since they were made.
    void ranksGiveTheCollatedOrder_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("as ranked") << "";
        QTest::newRow("a title and an artist edited in place") << "edit";
        QTest::newRow("songs added since") << "add";
        QTest::newRow("a part of the songs, as a book") << "book";
        QTest::newRow("songs a reload replaced") << "forget";
        QTest::newRow("every record another") << "copies";
    }

    void ranksGiveTheCollatedOrder() {
        QFETCH(QString, change);
        song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
        // 120 songs: the ranks are of songs the list holds 17 titles and 9 artists among.
        QList<SetlistItemPtr> songs = messySongs(120);
        PreparedRows prepared;
        prepared.prepare(songs);
        const std::shared_ptr<TextRanks> ranks = prepared.takeRanks(songs);
        QVERIFY(ranks);
        QList<SetlistItemPtr> shown = songs;
        if (change == u"edit") {
            songs[5]->title = QStringLiteral("Song 3");
            songs[40]->artist = QStringLiteral("abba");
            songs[77]->title = QString::fromUtf8("\xC3\xA9t\xC3\xA9");
            songs[90]->title.detach();  // the same text in storage of its own
        } else if (change == u"add") {
            shown << SetlistItem::song(u"n1.cho"_s, u"song 2"_s, u"Beyonce"_s, {}, 0, 1, 40)
                  << SetlistItem::song(u"n2.cho"_s, u"Aardvark"_s, {}, {}, 0, 2, 20)
                  << SetlistItem::song(u"n3.cho"_s, u"zz top"_s, u"the Band"_s, {}, 0, 0, 0);
        } else if (change == u"book") {
            shown.clear();
            for (qsizetype i = 0; i < songs.size(); i += 3) shown << songs[i];
        } else if (change == u"forget") {
            ranks->forget({songs[3], songs[9], songs[60]});
        } else if (change == u"copies") {
            for (SetlistItemPtr& item : shown) item = std::make_shared<SetlistItem>(*item);
        }
        QList<TableRow> fast = shuffledRows(shown);
        QList<TableRow> compared = fast;
        // Each sort starts from the order the one before left, as header clicks do.
        for (const Sort sort : {Sort::title, Sort::artist, Sort::tempoInc, Sort::title, Sort::key,
                                Sort::artist, Sort::energyDec, Sort::title, Sort::artist}) {
            song_order::sortRows(fast, sort, ranks.get());
            compared = comparedOrder(compared, sort);
            QCOMPARE(fileNames(fast), fileNames(compared));
        }
    }

    // Ranks made in one language are never taken for another's order.
    void ranksOfAnotherLanguageAreNotUsed() {
        song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
        QList<SetlistItemPtr> songs;
        for (const QString& title : {u"Zorn"_s, u"\u00C5ngest"_s, u"Abba"_s}) {
            songs << SetlistItem::song(title + u".cho"_s, title, {}, {}, 0, 0, 0);
        }
        PreparedRows prepared;
        prepared.prepare(songs);
        const std::shared_ptr<TextRanks> ranks = prepared.takeRanks(songs);
        QVERIFY(ranks);
        QList<TableRow> rows = rowsFor(songs);
        song_order::sortRows(rows, Sort::title, ranks.get());
        QCOMPARE(textsOf(rows, false), (QStringList{u"Abba"_s, u"\u00C5ngest"_s, u"Zorn"_s}));
        song_order::setTextLocale(QLocale(QStringLiteral("sv_SE")));
        song_order::sortRows(rows, Sort::title, ranks.get());
        QCOMPARE(textsOf(rows, false), (QStringList{u"Abba"_s, u"Zorn"_s, u"\u00C5ngest"_s}));
    }

    // Tempos and energies are whatever numbers the files give, far apart or close together.
    void numbersInTheirOrder_data() {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("close together, many ties") << QList<qint64>{120, 90, 120, 0, 90, 121, 0};
        QTest::newRow("far apart") << QList<qint64>{
            std::numeric_limits<qint64>::max(), 5, std::numeric_limits<qint64>::min(), 5, -7,
            std::numeric_limits<qint64>::max(), 0};
        QTest::newRow("negative only") << QList<qint64>{-3, -1, -3, -2, -1};
    }

    void numbersInTheirOrder() {
        QFETCH(QList<qint64>, numbers);
        QList<SetlistItemPtr> songs;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            songs << SetlistItem::song(QStringLiteral("%1.cho").arg(i), u"t"_s, {}, {}, 0,
                                       numbers[numbers.size() - 1 - i], numbers[i]);
        }
        QList<TableRow> rows = shuffledRows(songs);
        QList<TableRow> compared = rows;
        for (const Sort sort :
             {Sort::tempoInc, Sort::energyDec, Sort::tempoDec, Sort::energyInc, Sort::tempoInc}) {
            song_order::sortRows(rows, sort);
            compared = comparedOrder(compared, sort);
            QCOMPARE(fileNames(rows), fileNames(compared));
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
