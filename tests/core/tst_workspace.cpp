// The song table of the workspace: filling it from the library, the list selector, marks for
// songs in the setlist, selection and sorting.

#include "support/messy_songs.h"
#include "support/workspace_fixture.h"
#include "workspace/song_order.h"
#include "workspace/workspace_refresh.h"
#include "workspace/workspace_set_up.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>

#include <QtTest>

// Drives a Workspace through a WorkspaceFixture and compares the rows it then shows, by title,
// file name or index, with expected lists. A test fills the tables either by loading a library
// from the fixture or by planting rows directly through WorkspaceSetUp, which lets it choose keys
// and marks freely. The small helpers below turn rows into plain lists that QCOMPARE can print.
// The text locale of song_order belongs to no fixture, so tests that set it put the system one
// back at their end. Sort is declared to the meta-type system because sortSongs_data() keeps lists
// of it in its columns.
Q_DECLARE_METATYPE(Sort)

using namespace Qt::StringLiterals;

namespace {

// Takes tempo before energy, while SetlistItem::song() is given energy before tempo. Both are
// integers, so a swap would still compile and only show up as wrong sort orders. The key is set on
// the finished record.
SetlistItemPtr song(const QString& fileName, const QString& title, const QString& artist = {},
                    qint64 tempo = 0, qint64 energy = 0, const QString& key = {}) {
    SetlistItemPtr item = SetlistItem::song(fileName, title, artist, QString(), 0, energy, tempo);
    item->key = key;
    return item;
}

// The flag is a pointer to member, so one loop serves both &TableRow::used and
// &TableRow::selected. Titles come in row order, and a song with two flagged rows is listed twice.
QStringList titlesWhere(const QList<TableRow>& rows, bool TableRow::*flag) {
    QStringList titles;
    for (const TableRow& row : rows) {
        if (row.*flag) titles << row.item->title;
    }
    return titles;
}

// Scans from the top, so the indexes come out ascending whatever order the rows were selected in.
// Expected lists must be written ascending too.
QList<int> selectedIndexes(const QList<TableRow>& rows) {
    QList<int> indexes;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].selected) indexes << i;
    }
    return indexes;
}

}  // namespace

class TestWorkspace : public QObject {
    Q_OBJECT

private slots:
    void loadSource_data();
    void loadSource();
    void loadSourceAllLeavesRowsUnmarked();
    void firstShownInTheLanguagesTitleOrder();
    void selectorList();
    void usedMarksFollowTheSetlist();
    void sortSongs_data();
    void sortSongs();
    void sortKeepsEqualKeysInTheirOrder();
    void rankedSortsMatchCollatedOnes_data();
    void rankedSortsMatchCollatedOnes();
    void ranksGoWithTheirLibraryAndLanguage_data();
    void ranksGoWithTheirLibraryAndLanguage();
    void selectBetween_data();
    void selectBetween();
};

// The titles column is in the list's own order, with a repeated song repeated. usedTitles follows
// from loadSource() putting only Blue into the working setlist, so a list without Blue expects no
// marks.
void TestWorkspace::loadSource_data() {
    QTest::addColumn<SongList>("list");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("usedTitles");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<ListKind>("kind");

    const QStringList none;
    QTest::newRow("all songs") << SongList::allSongs()
                               << QStringList{"Angie", "Blue", "Creep", "Dust"}
                               << QStringList{"Blue"} << "" << ListKind::allSongs;
    QTest::newRow("book") << SongList::book("Rock") << QStringList{"Angie", "Creep"} << none
                          << "Rock" << ListKind::book;
    QTest::newRow("setlist without its dividers, a song twice")
        << SongList::setlist("x") << QStringList{"Angie", "Blue", "Angie", "Creep"}
        << QStringList{"Blue"} << "x" << ListKind::setlist;
    // A name that matches nothing gives an empty table, yet the workspace still reports that name
    // and kind as the list shown.
    QTest::newRow("unknown setlist")
        << SongList::setlist("nothing") << none << none << "nothing" << ListKind::setlist;
    QTest::newRow("unknown book") << SongList::book("Nope") << none << none << "Nope"
                                  << ListKind::book;
    // The kind decides where the name is looked up: text that looks like a path to the book Rock
    // must not bring up that book's songs when asked for as a setlist.
    QTest::newRow("a setlist named like a book")
        << SongList::setlist("book\\Rock") << none << none << "book\\Rock" << ListKind::setlist;
}

// Shows the list twice on purpose. The first call switches from another list and must keep the
// sort but drop the selection; the second asks for the list already shown and must go back to its
// original order.
void TestWorkspace::loadSource() {
    QFETCH(SongList, list);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, usedTitles);
    QFETCH(QString, listName);
    QFETCH(ListKind, kind);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    const QList<SetlistItemPtr>& library = ws.data.getAllSongs()->items;
    QCOMPARE(library.size(), 4);
    // The row is planted without loadSetlist(), so the marks checked below have to be worked out
    // when the list is shown.
    WorkspaceSetUp::setlistRows(m) = rowsFor({library[1]});  // Blue is in the working setlist
    // Book B is not among the lists in the data table, so the showList(list) further down is a
    // real change of list in every case. The sort and the selected row are what that change has to
    // keep and to drop.
    m.showList(SongList::book("B"));
    m.sortSongs(Sort::tempo);
    m.selectSong(0);

    m.showList(list);

    // Another list keeps the sort the user chose.
    QCOMPARE(m.currentSort(), Sort::tempoInc);
    // Under the tempo sort the rows need not stand in the order of the titles column, so both
    // sides are sorted here. This still checks that a song listed twice has two rows.
    QStringList shown = m.songTableTitles();
    QStringList expected = titles;
    shown.sort();
    expected.sort();
    QCOMPARE(shown, expected);
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::selected), QStringList());
    // The same list chosen again comes back in its own order.
    m.showList(list);
    // The order matters now: after the second showList() the titles must match unsorted.
    QCOMPARE(m.songTableTitles(), titles);
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), usedTitles);
    QCOMPARE(m.songList().name, listName);
    QCOMPARE(m.songList().kind, kind);
    QCOMPARE(m.currentSort(), Sort::original);
    for (const TableRow& row : m.songRows()) {
        QVERIFY2(library.contains(row.item), "rows must share the library's records");
        QVERIFY(!row.number.has_value());
    }
}

// showAllSongs() and showList(SongList::allSongs()) differ. The first fills the table without used
// marks and keeps the sort; the second, coming when all songs are already shown, counts as
// choosing the same list again and resets the sort to original.
void TestWorkspace::loadSourceAllLeavesRowsUnmarked() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("x"));
    m.showList(SongList::book("Rock"));
    m.sortSongs(Sort::energy);
    // Makes sure there are marks to lose; without them the empty list expected after
    // showAllSongs() would prove nothing.
    QVERIFY(!titlesWhere(m.songRows(), &TableRow::used).isEmpty());

    m.showAllSongs();
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), QStringList());
    // A reload of all songs keeps the sort; choosing the list again brings its own order.
    QCOMPARE(m.currentSort(), Sort::energyInc);
    m.showList(SongList::allSongs());

    QCOMPARE(m.songTableTitles(), (QStringList{"Angie", "Blue", "Creep", "Dust"}));
    QCOMPARE(m.songTableArtists(), (QStringList{"Stones", "", "Radio", ""}));
    QCOMPARE(m.songList().name, QString());
    QCOMPARE(m.songList().kind, ListKind::allSongs);
    QCOMPARE(m.currentSort(), Sort::original);
}

// A newcomer's first look: all songs and a book by title as the language orders them (numbers by
// value, an accent beside its letter), while the library's own list, which files follow, keeps
// the order of code units.
void TestWorkspace::firstShownInTheLanguagesTitleOrder() {
    song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
    WorkspaceFixture ws;
    // The literal with the accent is split because a hex escape takes in as many hex digits as
    // follow it: the "a" of "a plane" would otherwise become part of the escape. The same split is
    // needed wherever this title is spelled out below.
    for (const char* title : {"Zombie", "blue 1024", "blue 166",
                              "\xC3\x87"
                              "a plane pour moi",
                              "Cecilia"}) {
        const QString name = QString::fromUtf8(title);
        ws.folder.write(name + QStringLiteral(".cho"),
                        "{title: " + QByteArray(title) + "}\n{book: Mix}\n");
    }
    ws.reload();
    const QStringList collated{"blue 166", "blue 1024",
                               QString::fromUtf8("\xC3\x87"
                                                 "a plane pour moi"),
                               "Cecilia", "Zombie"};

    // The collated order is the starting order of the table, not a sort the user chose, so
    // currentSort() stays original.
    ws.manager.showAllSongs();
    QCOMPARE(ws.manager.songTableTitles(), collated);
    QCOMPARE(ws.manager.currentSort(), Sort::original);
    ws.manager.showList(SongList::book("Mix"));
    QCOMPARE(ws.manager.songTableTitles(), collated);
    // Shown again (its rows made anew from the scan's order), and back from a sort.
    ws.manager.showAllSongs();
    // Choosing all songs while they are already shown drops the tempo sort and must return to the
    // collated order, not to the library's.
    ws.manager.sortSongs(Sort::tempo);
    ws.manager.showList(SongList::allSongs());
    QCOMPARE(ws.manager.songTableTitles(), collated);

    QStringList library;
    for (const SetlistItemPtr& item : ws.data.getAllSongs()->items) library << item->title;
    // By code units capitals come before small letters, so Zombie precedes both blues. "blue 1024"
    // precedes "blue 166" because '0' is below '6' at the first difference, and the title starting
    // outside ASCII comes last.
    QCOMPARE(library, (QStringList{"Cecilia", "Zombie", "blue 1024", "blue 166",
                                   QString::fromUtf8("\xC3\x87"
                                                     "a plane pour moi")}));
    // The locale would otherwise stay in force for the tests that run after this one.
    song_order::setTextLocale(QLocale::system());
}

// Anything that is not a book is labelled "list ", so the entry for all songs, whose name is
// empty, appears as "list " alone. Books follow and then setlists; within the books capitals sort
// before small letters, which puts "a" after "Rock".
void TestWorkspace::selectorList() {
    WorkspaceFixture ws;
    ws.loadLibrary();

    QStringList entries;
    for (const SongList& list : ws.manager.getSelectorList()) {
        entries << (list.kind == ListKind::book ? "book " : "list ") + list.name;
    }

    QCOMPARE(entries,
             (QStringList{"list ", "book B", "book Rock", "book a", "list Gig", "list x"}));
}

void TestWorkspace::usedMarksFollowTheSetlist() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    // The table is filled before the setlist is loaded, so the marks must reach rows that are
    // already on show.
    m.showAllSongs();

    m.loadSetlist(QStringLiteral("x"));  // Angie twice, Blue, Creep
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{"Angie", "Blue", "Creep"}));

    m.selectSetlistRow(0);  // the first Angie
    m.removeSelectedFromList();
    // Angie keeps its mark because the setlist still holds the song a second time: a mark stands
    // for at least one remaining row, not for the row removed.
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{"Angie", "Blue", "Creep"}));

    // Guards the index used next. Row 0 is gone, so the second Angie has moved up from 4 to 3; the
    // rows between include entries that are not songs and do not show in the song table.
    QCOMPARE(m.setlistRows()[3].item->title, QStringLiteral("Angie"));
    m.selectSetlistRow(3);
    m.removeSelectedFromList();
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{"Blue", "Creep"}));

    // A record left over from an earlier load still marks the song by its file name.
    WorkspaceSetUp::setlistRows(m).append(
        TableRow(song(QStringLiteral("dust.cho"), QStringLiteral("Old"))));
    // The row was appended behind the workspace's back, so the marks have to be recomputed by
    // hand. The mark lands on the library's record, hence the title Dust in the result and not
    // Old.
    m.checkUsed();
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), (QStringList{"Blue", "Creep", "Dust"}));

    m.clearSetlist();
    m.checkUsed();
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), QStringList());
}

// requests are the sorts asked for in turn, states what currentSort() must say after each of them,
// and order the file names after the last. Tempo and energy turn from Inc to Dec when asked for
// twice running; title and artist have a single state.
void TestWorkspace::sortSongs_data() {
    QTest::addColumn<QList<Sort>>("requests");
    QTest::addColumn<QList<Sort>>("states");
    QTest::addColumn<QStringList>("order");

    // Rows load as a b c d e; see sortSongs() for their keys.
    using S = Sort;
    // Titles and artists in the order of the language, case aside (the song_order test has
    // the accents and numbers).
    QTest::newRow("title: case aside, equal titles keep their order")
        << QList<S>{S::title} << QList<S>{S::title} << QStringList{"a", "e", "d", "c", "b"};
    QTest::newRow("title twice") << QList<S>{S::title, S::title} << QList<S>{S::title, S::title}
                                 << QStringList{"a", "e", "d", "c", "b"};
    QTest::newRow("artist: empty first, Amy and amy in their order")
        << QList<S>{S::artist} << QList<S>{S::artist} << QStringList{"b", "c", "d", "e", "a"};
    QTest::newRow("tempo up, down, up")
        << QList<S>{S::tempo, S::tempo, S::tempo} << QList<S>{S::tempoInc, S::tempoDec, S::tempoInc}
        << QStringList{"d", "b", "e", "a", "c"};
    // Going up gives d(0) b(90) e(90) a(120) c(120). Going down is a stable sort of that, not its
    // reverse, so a stays before c and b before e: a c b e d.
    QTest::newRow("tempo down keeps ties in the previous order")
        << QList<S>{S::tempo, S::tempo} << QList<S>{S::tempoInc, S::tempoDec}
        << QStringList{"a", "c", "b", "e", "d"};
    QTest::newRow("energy up then tempo goes up")
        << QList<S>{S::energy, S::tempo} << QList<S>{S::energyInc, S::tempoInc}
        << QStringList{"d", "b", "e", "a", "c"};
    QTest::newRow("energy up, down")
        << QList<S>{S::energy, S::energy} << QList<S>{S::energyInc, S::energyDec}
        << QStringList{"c", "a", "d", "e", "b"};
    // The title sort in between makes tempo forget that it was last going down. It also decides
    // the ties: title order has e before b, so the two songs at 90 come as e b here, against b e
    // when tempo is sorted first.
    QTest::newRow("tempo after a title sort goes up again")
        << QList<S>{S::tempo, S::tempo, S::title, S::tempo}
        << QList<S>{S::tempoInc, S::tempoDec, S::title, S::tempoInc}
        << QStringList{"d", "e", "b", "a", "c"};
    QTest::newRow("key: case-blind, equal keys keep their order, keyless last")
        << QList<S>{S::key} << QList<S>{S::key} << QStringList{"e", "a", "d", "c", "b"};
    QTest::newRow("key after title: Am and am stay in title order")
        << QList<S>{S::title, S::key} << QList<S>{S::title, S::key}
        << QStringList{"e", "a", "d", "c", "b"};
    // tempoInc and original only describe the table's state. Passed as requests they change
    // neither the rows nor currentSort(), so the title sort stays.
    QTest::newRow("states are not requests")
        << QList<S>{S::title, S::tempoInc, S::original} << QList<S>{S::title, S::title, S::title}
        << QStringList{"a", "e", "d", "c", "b"};
}

void TestWorkspace::sortSongs() {
    QFETCH(QList<Sort>, requests);
    QFETCH(QList<Sort>, states);
    QFETCH(QStringList, order);

    WorkspaceFixture ws;
    Workspace& m = ws.manager;
    QList<TableRow> rows = rowsFor({
        song("a", "apple", "Zed", 120, 3, "Am"),
        song("b", "Zulu", "", 90, 0),
        song("c", "mango", "Amy", 120, 5, "c"),
        song("d", "Berry", "amy", 0, 3, "am"),
        song("e", "apple", "Bob", 90, 3, "A"),
    });
    // Only row c carries flags. They belong to the row and must move with it through every sort,
    // while the selection is checked at wherever the expected order puts c.
    rows[2].selected = true;
    rows[2].used = true;
    WorkspaceSetUp::setSongRows(m, rows);

    QList<Sort> seen;
    for (Sort request : requests) {
        m.sortSongs(request);
        seen << m.currentSort();
    }

    QCOMPARE(seen, states);
    QCOMPARE(fileNames(m.songRows()), order);
    const int c = order.indexOf("c");
    QCOMPARE(selectedIndexes(m.songRows()), QList<int>{c});
    QCOMPARE(titlesWhere(m.songRows(), &TableRow::used), QStringList{"mango"});
}

void TestWorkspace::sortKeepsEqualKeysInTheirOrder() {
    // Enough rows that an unstable sort would really move ties around.
    WorkspaceFixture ws;
    Workspace& m = ws.manager;
    QList<SetlistItemPtr> items;
    for (int i = 0; i < 60; ++i) {
        // File names are padded to two digits, "00" to "59", so comparing them as text gives the
        // starting order. Tempo runs through 0, 1, 2, which leaves twenty songs tied on each
        // value.
        items << song(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("same"),
                      QString(), i % 3, i % 2);
    }
    WorkspaceSetUp::setSongRows(m, rowsFor(items));

    // Comparing neighbours is enough, since rows with equal keys stand together once sorted by
    // that key. A tie is in order when the file names rise.
    const auto tiesInOrder = [&m](auto key) {
        for (int i = 1; i < m.songRows().size(); ++i) {
            const SetlistItem& a = *m.songRows()[i - 1].item;
            const SetlistItem& b = *m.songRows()[i].item;
            if (key(a) == key(b) && a.fileName > b.fileName) return false;
        }
        return true;
    };
    const auto tempo = [](const SetlistItem& item) { return item.tempo; };

    m.sortSongs(Sort::title);
    // With one title for all rows, a stable title sort must leave the list exactly as it was.
    QCOMPARE(fileNames(m.songRows()), fileNames(rowsFor(items)));
    m.sortSongs(Sort::tempo);
    QVERIFY(tiesInOrder(tempo));
    m.sortSongs(Sort::tempo);
    QVERIFY(tiesInOrder(tempo));
    // Shows that the second request really turned the sort downwards: 2 is the highest tempo. The
    // tie check alone would pass in either direction.
    QCOMPARE(m.songRows().first().item->tempo, qint64(2));
}

// A library loaded as the window loads it sorts by the ranks its load made; one read on the spot
// has none and collates. Both show the same rows in the same order after every click, through
// edits in place, a live reload and a book.
void TestWorkspace::rankedSortsMatchCollatedOnes_data() {
    // between names the change made halfway and is read by the change lambda in the test; an empty
    // one changes nothing. With after at 4 the change falls between the fourth and fifth clicks,
    // with 0 before the first.
    QTest::addColumn<QString>("between");
    QTest::addColumn<SongList>("list");
    QTest::addColumn<int>("after");  // clicks before the change
    QTest::newRow("clicks only") << "" << SongList::allSongs() << 4;
    QTest::newRow("a book") << "" << SongList::book("Odd") << 4;
    QTest::newRow("records edited in place") << "edit" << SongList::allSongs() << 4;
    QTest::newRow("a live reload") << "reload" << SongList::allSongs() << 4;
    QTest::newRow("a live reload before any click") << "reload" << SongList::allSongs() << 0;
    QTest::newRow("a live reload of a book") << "reload" << SongList::book("Odd") << 4;
    QTest::newRow("all songs again") << "again" << SongList::allSongs() << 4;
}

// Runs two workspaces side by side over one folder, clicks the same sorts in both and compares
// file names after each click. The collating side serves as the reference for the ranked one.
void TestWorkspace::rankedSortsMatchCollatedOnes() {
    QFETCH(QString, between);
    QFETCH(SongList, list);
    QFETCH(int, after);
    song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
    WorkspaceFixture ranked;
    WorkspaceFixture collated;
    writeMessyLibrary(ranked.folder, 90);
    // Both fixtures point at the folder of the ranked one, so they read the same files; the other
    // fixture's own folder is not used as a source.
    const QList<SourceEntry> sources{SourceEntry{QStringLiteral("Test"), ranked.folder.path()}};
    ranked.data.settings.sources = sources;
    collated.data.settings.sources = sources;
    // The spy has to exist before the load starts, or the signal could go by unseen. wait() then
    // runs the event loop, through which the result of a background load can arrive.
    QSignalSpy loaded(&ranked.data, &Session::sourceLoaded);
    ranked.data.startLoadSource(QStringLiteral("Test"));
    QVERIFY(loaded.wait(20000));
    collated.data.loadSource(QStringLiteral("Test"));
    // Checks that the reference really has no ranks. Otherwise both sides might share the same
    // mistake and still agree.
    QVERIFY(!WorkspaceSetUp::sortsByRanks(collated.manager));

    const auto change = [&](WorkspaceFixture& ws) {
        if (between == u"edit") {
            // The records the table holds, as an edit in place would leave them.
            for (const SetlistItemPtr& item : ws.data.getAllSongs()->items) {
                // The table's rows share these records, so the edit reaches them without a reload.
                // Titles and artists are what ranks stand for, so a rank made before the edit no
                // longer fits these three songs.
                if (item->fileName == u"s010.cho") item->title = QStringLiteral("Song 3");
                if (item->fileName == u"s021.cho") item->artist = QStringLiteral("abba");
                if (item->fileName == u"s033.cho") item->title = QStringLiteral("ete");
            }
        } else if (between == u"reload") {
            // As the follower hands a reload on: installed, then followed.
            LoadedLibrary reread =
                Library::scanSource(ranked.folder.path(), ws.data.library.scanCache);
            // Copied before install(), because reread is moved from there and its changes are
            // still needed by followLibrary().
            const LibraryChanges changes = reread.changes;
            QVERIFY(changes.any());
            ws.data.library.install(std::move(reread));
            workspace_refresh::followLibrary(ws.manager, changes);
        } else if (between == u"again") {
            // A detour through a book and back, so that the rows for all songs are made anew.
            ws.manager.showList(SongList::book("Odd"));
            ws.manager.showAllSongs();
        }
    };
    // As the window shows a load: all songs first.
    for (WorkspaceFixture* ws : {&ranked, &collated}) ws->manager.showAllSongs();
    if (list != SongList::allSongs()) {
        for (WorkspaceFixture* ws : {&ranked, &collated}) ws->manager.showList(list);
    }
    // No column is clicked twice running, so tempo and energy sort upwards each time, and each
    // click takes its ties from the order another column left behind.
    const Sort clicks[] = {Sort::title,  Sort::artist, Sort::tempo, Sort::title, Sort::key,
                           Sort::artist, Sort::energy, Sort::tempo, Sort::title, Sort::artist};
    for (int i = 0; i < int(std::size(clicks)); ++i) {
        if (i == after) {
            // The folder is changed once, before either side rescans, so both see the same state:
            // s005 rewritten, n001 written and s008 removed.
            if (between == u"reload") {
                ranked.folder.write(u"s005.cho"_s,
                                    "{title: angie 2}\n{artist: Beyonce}\n"
                                    "{book: Odd}\n");
                ranked.folder.write(u"n001.cho"_s, "{title: Song 2}\n{book: Odd}\n");
                QFile::remove(ranked.folder.filePath(u"s008.cho"_s));
            }
            change(ranked);
            change(collated);
            // Compared before the next click too, since the change itself must leave both tables
            // in the same order.
            QCOMPARE(fileNames(ranked.manager.songRows()), fileNames(collated.manager.songRows()));
        }
        ranked.manager.sortSongs(clicks[i]);
        collated.manager.sortSongs(clicks[i]);
        QCOMPARE(fileNames(ranked.manager.songRows()), fileNames(collated.manager.songRows()));
    }
    // A reload or an edit leaves the ranks of every other song in use.
    QVERIFY(WorkspaceSetUp::sortsByRanks(ranked.manager));
    song_order::setTextLocale(QLocale::system());
}

// Ranks hold the texts of the library they were made of: they go when another load replaces it
// or the language changes, and what is left is sorted by collating.
void TestWorkspace::ranksGoWithTheirLibraryAndLanguage_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("the folder read again on the spot") << "load";
    QTest::newRow("another language") << "language";
}

// Confirms that ranks are in use, takes them away in one of two ways, and then checks both that
// they are gone and that sorting still gives the collated order.
void TestWorkspace::ranksGoWithTheirLibraryAndLanguage() {
    QFETCH(QString, then);
    song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
    WorkspaceFixture ws;
    writeMessyLibrary(ws.folder, 30);
    ws.data.settings.sources = {SourceEntry{QStringLiteral("Test"), ws.folder.path()}};
    QSignalSpy loaded(&ws.data, &Session::sourceLoaded);
    ws.data.startLoadSource(QStringLiteral("Test"));
    QVERIFY(loaded.wait(20000));
    ws.manager.showAllSongs();
    ws.manager.sortSongs(Sort::artist);
    QVERIFY(WorkspaceSetUp::sortsByRanks(ws.manager));
    if (then == u"load") {
        // This load makes no ranks of its own, and the table must not go on using those of the
        // library it replaces.
        ws.data.loadSource(QStringLiteral("Test"));
        ws.manager.showAllSongs();
    } else {
        // Changing the language is enough by itself: nothing is reloaded or shown again before the
        // ranks are checked.
        song_order::setTextLocale(QLocale(QStringLiteral("sv_SE")));
    }
    QVERIFY(!WorkspaceSetUp::sortsByRanks(ws.manager));
    // Fresh rows over the same records, in the order now on show. A stable sort settles ties by
    // the starting order, so both lists have to begin alike for the results to be comparable.
    QList<TableRow> collated;
    for (const TableRow& row : ws.manager.songRows()) collated.append(TableRow(row.item));
    ws.manager.sortSongs(Sort::title);
    song_order::sortRows(collated, Sort::title);
    QCOMPARE(fileNames(ws.manager.songRows()), fileNames(collated));
    song_order::setTextLocale(QLocale::system());
}

// setlist picks the table to act on, and a and b are the two ends of the range, both included and
// given in either order. before is what was selected already.
void TestWorkspace::selectBetween_data() {
    QTest::addColumn<bool>("setlist");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");

    // The range is added to the selection: rows 3 to 7 join row 10, which stays selected.
    QTest::newRow("song table, reversed")
        << false << 7 << 3 << QList<int>{10} << QList<int>{3, 4, 5, 6, 7, 10};
    QTest::newRow("song table, in order")
        << false << 3 << 7 << QList<int>{0} << QList<int>{0, 3, 4, 5, 6, 7};
    QTest::newRow("song table, one row") << false << 5 << 5 << QList<int>{} << QList<int>{5};
    QTest::newRow("setlist, reversed")
        << true << 7 << 3 << QList<int>{10} << QList<int>{3, 4, 5, 6, 7, 10};
    QTest::newRow("setlist, whole list")
        << true << 0 << 11 << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void TestWorkspace::selectBetween() {
    QFETCH(bool, setlist);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);

    WorkspaceFixture ws;
    Workspace& m = ws.manager;
    QList<SetlistItemPtr> items;
    for (int i = 0; i < 12; ++i) items << song(QString::number(i), QString::number(i));
    WorkspaceSetUp::setSongRows(m, rowsFor(items));
    // Both tables hold the same twelve songs, so a call that reached the wrong table would show up
    // there at the same indexes.
    WorkspaceSetUp::setlistRows(m) = rowsFor(items);
    // Bound before anything is selected, so these have to be the workspace's own lists: a copy
    // taken here would still show an empty selection at the end.
    const QList<TableRow>& rows = setlist ? m.setlistRows() : m.songRows();
    const QList<TableRow>& other = setlist ? m.songRows() : m.setlistRows();
    for (int i : before) setlist ? m.selectSetlistRow(i) : m.selectSong(i);

    setlist ? m.selectSetlistRowsBetween(a, b) : m.selectSongsBetween(a, b);

    QCOMPARE(selectedIndexes(rows), after);
    // Selecting in one table must leave the other untouched.
    QCOMPARE(selectedIndexes(other), QList<int>());

    setlist ? m.unselectAllSetlistRows() : m.unselectAllSongs();
    QCOMPARE(selectedIndexes(rows), QList<int>());
}

// Runs without a GUI but still with a QCoreApplication, whose event loop the waits for
// sourceLoaded rely on. The .moc file is included because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
