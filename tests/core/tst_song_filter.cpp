// The search of the song table: which rows a query lets through, and how selection, adding,
// sorting and used marks behave while it hides rows.

#include "support/workspace_fixture.h"
#include "workspace/workspace_refresh.h"
#include "workspace/workspace_set_up.h"

#include <QtTest>

namespace {

// In the library's own order (ascending by title):
//   dont-stop.cho      Don't Stop Me Now           QUEEN          book Rock
//   jolene-1973.cho    Jolene                      Dolly Parton   book Rock
//   pour-que-tu.cho    Pour que tu m'aimes encore  Céline Dion
//   STRASSE.cho        Straße                      Øystein Sunde
//   water-is-wide.cho  The Water Is Wide           Traditional
void writeSearchLibrary(const TempFolder& folder) {
    folder.write(QStringLiteral("dont-stop.cho"),
                 "{title: Don't Stop Me Now}\n{artist: QUEEN}\n{book: Rock}\n");
    folder.write(QStringLiteral("jolene-1973.cho"),
                 "{title: Jolene}\n{artist: Dolly Parton}\n{book: Rock}\n");
    folder.write(QStringLiteral("pour-que-tu.cho"),
                 "{title: Pour que tu m'aimes encore}\n{artist: C\xc3\xa9line Dion}\n");
    folder.write(QStringLiteral("STRASSE.cho"),
                 "{title: Stra\xc3\x9f"
                 "e}\n{artist: \xc3\x98ystein Sunde}\n");
    folder.write(QStringLiteral("water-is-wide.cho"),
                 "{title: The Water Is Wide}\n{artist: Traditional}\n");
}

QStringList titles(const QList<TableRow>& rows) {
    QStringList texts;
    for (const TableRow& row : rows) texts << row.item->title;
    return texts;
}

QStringList titlesWhere(const QList<TableRow>& rows, bool TableRow::*flag) {
    QStringList texts;
    for (const TableRow& row : rows) {
        if (row.*flag) texts << row.item->title;
    }
    return texts;
}

// The rows a workspace that has only ever seen this query shows for the list and order the
// fixture's shows: what a keystroke must come to, whatever was typed before it.
QStringList freshAnswer(WorkspaceFixture& ws, const QString& query) {
    Workspace fresh(ws.data, ws.platform.urlLauncher);
    fresh.showList(ws.manager.songList());
    if (ws.manager.currentSort() != Sort::original) fresh.sortSongs(ws.manager.currentSort());
    fresh.setSongQuery(query);
    return fileNames(fresh.songRows());
}

SetlistItemPtr recordOf(const WorkspaceFixture& ws, const QString& fileName) {
    for (const SetlistItemPtr& item : ws.data.getAllSongs()->items) {
        if (item->fileName == fileName) return item;
    }
    return {};
}

const QString dontStop = QStringLiteral("Don't Stop Me Now");
const QString jolene = QStringLiteral("Jolene");
const QString pour = QStringLiteral("Pour que tu m'aimes encore");
const QString strasse = QStringLiteral("Stra\u00dfe");
const QString water = QStringLiteral("The Water Is Wide");

}  // namespace

class TestSongFilter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WorkspaceFixture> ws_;

    Workspace& manager() { return ws_->manager; }

private slots:
    void init() {
        ws_ = std::make_unique<WorkspaceFixture>();
        writeSearchLibrary(ws_->folder);
        ws_->reload();
        manager().showAllSongs();
    }

    void cleanup() { ws_.reset(); }

    void queries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        const QStringList all{dontStop, jolene, pour, strasse, water};
        QTest::newRow("empty: every song, in the list's order") << "" << all;
        QTest::newRow("blank") << "  \t " << all;
        QTest::newRow("accent in the song") << "celine" << QStringList{pour};
        QTest::newRow("accent and case in the query") << "C\u00c9LINE dion" << QStringList{pour};
        QTest::newRow("words in any order") << "wide water" << QStringList{water};
        QTest::newRow("words from title and artist") << "traditional wide" << QStringList{water};
        QTest::newRow("sharp s") << "strasse" << QStringList{strasse};
        QTest::newRow("slashed o") << "oystein" << QStringList{strasse};
        QTest::newRow("apostrophe left out") << "dont" << QStringList{dontStop};
        QTest::newRow("apostrophe typed") << "don't stop" << QStringList{dontStop};
        QTest::newRow("case") << "queen" << QStringList{dontStop};
        QTest::newRow("file name") << "1973" << QStringList{jolene};
        QTest::newRow("part of a word") << "ne" << QStringList{jolene, pour};
        QTest::newRow("the extension is no match") << "cho" << QStringList{};
        QTest::newRow("words of two songs") << "wide queen" << QStringList{};
        QTest::newRow("not across fields") << "jolene dolly parton1973" << QStringList{};
    }

    void queries() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);

        manager().setSongQuery(query);
        QCOMPARE(titles(manager().songRows()), expected);
        QCOMPARE(manager().songQuery(), query);
        QCOMPARE(manager().songListSize(), 5);
        QCOMPARE(manager().isSongTableFiltered(), !query.trimmed().isEmpty());
        // The columns keep their widths while the user types: every row of the list counts.
        QCOMPARE(manager().songTableTitles().size(), 5);
    }

    // Rows the query hides are unselected, so adding never takes a song the user cannot see.
    void hiddenRowsAreUnselected() {
        Workspace& m = manager();
        m.selectSongsBetween(0, 4);
        m.setSongQuery(QStringLiteral("ne"));
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), (QStringList{jolene, pour}));

        m.addSelectedToList();
        QCOMPARE(titles(m.setlistRows()), (QStringList{jolene, pour}));
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{jolene, pour}));

        m.setSongQuery(QString());
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), QStringList());
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{jolene, pour}));
    }

    // Selection and ranges work on the rows in view; rows that stay in view keep theirs.
    void selectionOnShownRows() {
        Workspace& m = manager();
        // "dont", "parton", "dion", "traditional"
        m.setSongQuery(QStringLiteral("on"));
        QCOMPARE(titles(m.songRows()), (QStringList{dontStop, jolene, pour, water}));
        m.selectSongsBetween(3, 1);
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected),
                 (QStringList{jolene, pour, water}));

        m.setSongQuery(QStringLiteral("parton"));
        QCOMPARE(titles(m.songRows()), QStringList{jolene});
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), QStringList{jolene});
        m.setSongQuery(QString());
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), QStringList{jolene});
    }

    // Matching rows keep the sort; the whole list is sorted, so the order holds when the query
    // goes.
    void sortWithQuery() {
        Workspace& m = manager();
        m.setSongQuery(QStringLiteral("ne"));
        m.sortSongs(Sort::artist);
        // By artist, in the order of the language: Céline Dion, Dolly Parton, Øystein Sunde,
        // QUEEN, Traditional.
        QCOMPARE(titles(m.songRows()), (QStringList{pour, jolene}));
        QCOMPARE(m.currentSort(), Sort::artist);
        m.setSongQuery(QString());
        QCOMPARE(titles(m.songRows()), (QStringList{pour, jolene, strasse, dontStop, water}));
    }

    // The query stays when another list is shown or the library is read again, and applies to
    // the new rows.
    void queryKeptAcrossLoads() {
        Workspace& m = manager();
        m.setSongQuery(QStringLiteral("stop"));
        m.showList(SongList::book(QStringLiteral("Rock")));
        QCOMPARE(titles(m.songRows()), QStringList{dontStop});
        QCOMPARE(m.songListSize(), 2);
        m.showList(SongList::setlist(QStringLiteral("nothing here")));
        QCOMPARE(titles(m.songRows()), QStringList());

        ws_->folder.write(QStringLiteral("cavalry.cho"), "{title: Stop the Cavalry}\n");
        ws_->reload();
        m.showAllSongs();
        QCOMPARE(m.songQuery(), QStringLiteral("stop"));
        QCOMPARE(titles(m.songRows()), (QStringList{dontStop, QStringLiteral("Stop the Cavalry")}));
        QCOMPARE(m.songListSize(), 6);
    }

    // A record edited in place is matched by its new texts.
    void editedRecordMatchedAnew() {
        Workspace& m = manager();
        m.setSongQuery(QStringLiteral("jolene"));
        QCOMPARE(titles(m.songRows()), QStringList{jolene});
        m.songRows().first().item->title = QStringLiteral("Coat of Many Colors");
        m.setSongQuery(QStringLiteral("colors"));
        QCOMPARE(titles(m.songRows()), QStringList{QStringLiteral("Coat of Many Colors")});
    }

    // Whatever the search keeps of the queries typed on the way, every keystroke shows what
    // the query alone shows.
    void keystrokes_data() {
        QTest::addColumn<QStringList>("typed");

        QTest::newRow("typed on and taken back") << QStringList{
            "w", "wa", "wat", "wate", "water", "wate", "wat", "wa", "w", "", "w", "wi"};
        QTest::newRow("a second word typed and taken back")
            << QStringList{"w",        "wi",      "wide",   "wide ", "wide w", "wide wa",
                           "wide wat", "wide wa", "wide w", "wide ", "wide",   "wid"};
        QTest::newRow("a word put in front") << QStringList{"ne", "d ne", "do ne", "dol ne", "ne"};
        QTest::newRow("words swapped") << QStringList{"wide water", "water wide", "water"};
        QTest::newRow("a word dropped") << QStringList{"ne dolly", "ne", "n"};
        // Each is longer, but "ol" is in neither word: Pour que tu m'aimes encore / Céline Dion
        // has an "l" and an "o" apart.
        QTest::newRow("the letters split into words") << QStringList{"o", "ol", "o l", "ol", "l o"};
        QTest::newRow("the letters turned round") << QStringList{"ol", "lo", "o"};
        QTest::newRow("another way from a query taken back")
            << QStringList{"o", "on", "o", "ol", "o", "on"};
        QTest::newRow("past a blank query") << QStringList{"o", " ", "on", "  ", "o"};
        QTest::newRow("a word twice") << QStringList{"o o", "o", "o on", "on"};
        QTest::newRow("accents typed") << QStringList{"c", "c\u00e9", "c\u00e9l", "cel", "ce"};
    }

    void keystrokes() {
        QFETCH(QStringList, typed);

        for (const QString& query : typed) {
            manager().setSongQuery(query);
            QCOMPARE(fileNames(manager().songRows()), freshAnswer(*ws_, query));
        }
    }

    // A row hidden along the way stays unselected when it is shown again.
    void selectionAlongTheWay_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("selected");

        QTest::newRow("narrowed another way after letters taken back")
            << QStringList{"o", "on", "o", "ol"} << QStringList{jolene};
        QTest::newRow("a query beside the last")
            << QStringList{"o", "on", "ol"} << QStringList{jolene};
        QTest::newRow("a second word")
            << QStringList{"o", "o n", "o ne", "o n"} << QStringList{jolene, pour};
        QTest::newRow("taken back only") << QStringList{"w", "wa", "w"} << QStringList{water};
    }

    void selectionAlongTheWay() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, selected);

        Workspace& m = manager();
        m.selectSongsBetween(0, 4);
        for (const QString& query : typed) m.setSongQuery(query);
        m.setSongQuery(QString());
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), selected);
    }

    // What the search keeps of a list is of no use once the list changes between two keystrokes.
    void listChangedBetweenKeystrokes_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("typed");

        const QStringList typed{"one", "on", "o", "on", "one"};
        QTest::newRow("sorted") << "sort" << typed;
        QTest::newRow("sorted back") << "sort back" << typed;
        QTest::newRow("another list") << "book" << typed;
        QTest::newRow("the same list chosen again") << "same list" << typed;
        QTest::newRow("a hidden record edited in place") << "edit hidden" << typed;
        QTest::newRow("a shown record edited in place") << "edit shown" << typed;
        QTest::newRow("files changed on disk") << "reload" << typed;
    }

    void listChangedBetweenKeystrokes() {
        QFETCH(QString, change);
        QFETCH(QStringList, typed);

        Workspace& m = manager();
        QList<LibraryChanges> reloads;
        QObject::connect(&ws_->data.follower(), &LibraryFollower::reloaded,
                         [&](const LibraryChanges& changes) {
                             reloads.append(changes);
                             workspace_refresh::followLibrary(m, changes);
                         });
        if (change == "sort back") m.sortSongs(Sort::artist);
        for (const QString& query : {"o", "on", "on ", "o"}) m.setSongQuery(query);
        m.setSongQuery(QStringLiteral("on"));

        if (change == "sort") {
            m.sortSongs(Sort::artist);
        } else if (change == "sort back") {
            m.showList(SongList::allSongs());
        } else if (change == "book") {
            m.showList(SongList::book(QStringLiteral("Rock")));
        } else if (change == "same list") {
            m.showList(m.songList());
        } else if (change == "edit hidden") {
            // Straße is hidden by "on"; now "one" and "on" let it through.
            recordOf(*ws_, QStringLiteral("STRASSE.cho"))->title = QStringLiteral("Stone Cold");
        } else if (change == "edit shown") {
            recordOf(*ws_, QStringLiteral("pour-que-tu.cho"))->artist = QStringLiteral("Lara");
        } else if (change == "reload") {
            ws_->data.follower().watcher().setDelays(50, 60000);
            ws_->data.follower().setCheckInterval(100);
            ws_->folder.write(QStringLiteral("STRASSE.cho"), "{title: Stone Cold}\n");
            ws_->folder.write(QStringLiteral("honey.cho"), "{title: Honey}\n{artist: Ona}\n");
            QVERIFY(QTest::qWaitFor([&] { return !reloads.isEmpty(); }, 20000));
        }
        // An edit in place tells nobody; the next keystroke finds it.
        if (!change.startsWith(QStringLiteral("edit"))) {
            QCOMPARE(fileNames(m.songRows()), freshAnswer(*ws_, m.songQuery()));
        }
        for (const QString& query : typed) {
            m.setSongQuery(query);
            QCOMPARE(fileNames(m.songRows()), freshAnswer(*ws_, query));
        }
    }

    // Songs taken out of the setlist while the query hides them lose their marks.
    void usedMarksOfHiddenRows() {
        Workspace& m = manager();
        m.setSongQuery(QStringLiteral("jolene"));
        m.selectSong(0);
        m.addSelectedToList();
        m.setSongQuery(QStringLiteral("stop"));
        m.selectSetlistRow(0);
        m.removeSelectedFromList();
        m.setSongQuery(QString());
        QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), QStringList());
    }

    void moveSelectedItems_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");

        QTest::newRow("one up") << QList<int>{2} << -1 << true << "acbde";
        QTest::newRow("one down") << QList<int>{2} << 1 << true << "abdce";
        QTest::newRow("block up") << QList<int>{2, 3} << -1 << true << "acdbe";
        QTest::newRow("apart, down") << QList<int>{0, 2} << 1 << true << "badce";
        QTest::newRow("first can't go up") << QList<int>{0, 3} << -1 << false << "abcde";
        QTest::newRow("last can't go down") << QList<int>{4} << 1 << false << "abcde";
        QTest::newRow("nothing selected") << QList<int>{} << 1 << false << "abcde";
    }

    void moveSelectedItems() {
        QFETCH(QList<int>, selected);
        QFETCH(int, delta);
        QFETCH(bool, moved);
        QFETCH(QString, order);

        Workspace& m = manager();
        QList<SetlistItemPtr> items;
        for (const char c : QByteArray("abcde")) {
            items << SetlistItem::song(QString(QLatin1Char(c)), QString(QLatin1Char(c)), {}, {}, 0,
                                       0, 0);
        }
        WorkspaceSetUp::setlistRows(m) = rowsFor(items);
        m.updateSetlistContent();
        for (int i : selected) m.selectSetlistRow(i);

        QCOMPARE(m.moveSelectedItems(delta), moved);
        QCOMPARE(titles(m.setlistRows()).join(QString()), order);
        QCOMPARE(m.hasUnsavedChanges(), moved);
        // The moved rows stay selected, and the songs are numbered in their new order.
        QCOMPARE(titlesWhere(m.setlistRows(), &TableRow::selected).size(), selected.size());
        QCOMPARE(m.setlistRows().first().number, std::optional<int>(1));
    }
};

QTEST_GUILESS_MAIN(TestSongFilter)
#include "tst_song_filter.moc"
