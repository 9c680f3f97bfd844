#include "setlists/setlist_store.h"
#include "support/workspace_fixture.h"
#include "workspace/song_order.h"
#include "workspace/workspace_refresh.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Far longer than any reload takes, even on a busy machine; the waits end at the signal.
constexpr int kWaitMs = 20000;

// A followed workspace: every reload is handed to the workspace the way the window does it.
struct Followed : WorkspaceFixture {
    QList<SetlistFileState> states;
    QList<LibraryChanges> reloads;

    Followed() {
        data.follower().watcher().setDelays(50, 60000);
        // Files written in place are found by looking at their stamps; soon, in a test.
        data.follower().setCheckInterval(100);
        QObject::connect(&data.follower(), &LibraryFollower::reloaded,
                         [this](const LibraryChanges& changes) {
                             reloads.append(changes);
                             states.append(workspace_refresh::followLibrary(manager, changes));
                         });
    }

    // Waits for the next reload that found a change.
    bool waitForReload() {
        const qsizetype before = reloads.size();
        return QTest::qWaitFor([&] { return reloads.size() > before; }, kWaitMs);
    }

    QStringList setlistTitles() const { return manager.setlistTableTitles(); }
};

// Writes "name=content" files; an empty content removes the file.
void applyFiles(const TempFolder& folder, const QStringList& files) {
    for (const QString& file : files) {
        const qsizetype eq = file.indexOf(u'=');
        const QString name = file.left(eq);
        const QString content = file.mid(eq + 1);
        if (content.isEmpty()) {
            QVERIFY(QFile::remove(folder.filePath(name)));
        } else {
            folder.write(name, content.toUtf8());
        }
    }
}

// What the workspace shows: the song table's files, then the setlist's rows with their numbers,
// then the song count.
QStringList shown(const Workspace& m) {
    QStringList lines;
    // A song-table row in the setlist is marked used.
    for (const TableRow& row : m.songRows()) {
        lines << (row.used ? QStringLiteral("used ") : QString()) + row.item->fileName;
    }
    for (const TableRow& row : m.setlistRows()) {
        lines << (row.number ? QString::number(*row.number) : QStringLiteral("-")) + u' ' +
                     describe(row.item);
    }
    lines << QStringLiteral("songs: %1").arg(m.songCount());
    return lines;
}

int indexOfFile(const QList<TableRow>& rows, const QString& fileName) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].item->fileName == fileName) return i;
    }
    return -1;
}

}  // namespace

Q_DECLARE_METATYPE(SetlistFileState)

class TestLibraryFollower : public QObject {
    Q_OBJECT

private slots:
    void changedTitleKeepsWorkspace();
    void searchAndSortSurviveReload();
    void changedTitleTakesItsPlaceInTheLanguagesOrder();
    void songFilesComeAndGo_data();
    void songFilesComeAndGo();
    void setlistFilesFollow();
    void workingSetlistFile_data();
    void workingSetlistFile();
    void undoFollowsReload_data();
    void undoFollowsReload();
    void burstGivesOneReload();
    void ownWritesGiveNone();
    void replacedFileStaysFollowed_data();
    void replacedFileStaysFollowed();
    void setlistsFolderMadeBySave();
    void missingSongLineSurvivesSaveAndReturns();
    void followingCanBeSwitchedOff();
    void reloadGivesWhatAFreshLoadGives_data();
    void reloadGivesWhatAFreshLoadGives();
    void setlistSelectionStaysWithItsRow();
    void watchBudget_data();
    void watchBudget();
    void recreatedFolderFollowedAgain();
};

// The user has sorted the table, selected rows in both tables and edited the setlist; a title
// changed on disk reaches both tables and nothing else moves.
void TestLibraryFollower::changedTitleKeepsWorkspace() {
    Followed w;
    w.loadLibrary();
    w.manager.showAllSongs();
    w.manager.loadSetlist("x");
    w.manager.moveItem(0, 2);  // unsaved change
    w.manager.sortSongs(Sort::tempo);
    w.manager.sortSongs(Sort::tempo);  // descending
    const QStringList sortedBefore = fileNames(w.manager.songRows());
    w.manager.selectSong(indexOfFile(w.manager.songRows(), "creep.txt"));
    w.manager.selectSetlistRow(0);

    w.folder.write("blue.cho", "{title: Blue Moon}\n{duration: 300}\n{book: B}\n");
    QVERIFY(w.waitForReload());

    QCOMPARE(w.reloads.last().songs, QSet<QString>{"blue.cho"});
    QCOMPARE(w.states.last(), SetlistFileState::unchanged);
    QCOMPARE(w.manager.setlistName(), QStringLiteral("x"));
    QVERIFY(w.manager.hasUnsavedChanges());
    QCOMPARE(w.setlistTitles(),
             (QStringList{"Set 1", "Angie", "Blue Moon", "Tune", "Angie", "Encore", "Creep"}));
    QCOMPARE(w.manager.songTime(), 270 + 300 + 270 + 180);
    QCOMPARE(w.manager.currentSort(), Sort::tempoDec);
    QCOMPARE(fileNames(w.manager.songRows()), sortedBefore);
    const int blue = indexOfFile(w.manager.songRows(), "blue.cho");
    QCOMPARE(w.manager.songRows()[blue].item->title, QStringLiteral("Blue Moon"));
    QVERIFY(w.manager.songRows()[blue].used);
    QVERIFY(w.manager.songRows()[indexOfFile(w.manager.songRows(), "creep.txt")].selected);
    QVERIFY(w.manager.setlistRows()[0].selected);
    QVERIFY(!w.manager.setlistRows()[1].selected);
}

// A search hides rows of the sorted list; the reload brings the whole list up to date, the
// hidden rows included, and searches it again.
void TestLibraryFollower::searchAndSortSurviveReload() {
    Followed w;
    w.loadLibrary();
    w.manager.showAllSongs();
    w.manager.sortSongs(Sort::artist);
    w.manager.setSongQuery("dust");
    QCOMPARE(fileNames(w.manager.songRows()), QStringList{"dust.cho"});

    w.folder.write("creep.txt", "{title: Creepy}\n{artist: Radio}\n{tempo: 92}\n");
    w.folder.write("dusty.cho", "{title: Dusty Road}\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.manager.songQuery(), QStringLiteral("dust"));
    QCOMPARE(w.manager.currentSort(), Sort::artist);
    QCOMPARE(fileNames(w.manager.songRows()), (QStringList{"dust.cho", "dusty.cho"}));
    QCOMPARE(w.manager.songListSize(), 5);

    w.manager.setSongQuery(QString());
    QCOMPARE(fileNames(w.manager.songRows()),
             (QStringList{"blue.cho", "dust.cho", "dusty.cho", "creep.txt", "angie.pro"}));
    QCOMPARE(w.manager.songTableTitles(),
             (QStringList{"Blue", "Dust", "Dusty Road", "Creepy", "Angie"}));
}

// The table as first shown is in the language's title order; a title changed on disk moves its
// row to where that order wants it, not where the order of code units would.
void TestLibraryFollower::changedTitleTakesItsPlaceInTheLanguagesOrder() {
    song_order::setTextLocale(QLocale(QStringLiteral("en_US")));
    Followed w;
    w.folder.write("b166.cho", "{title: blue 166}\n");
    w.folder.write("b1024.cho", "{title: blue 1024}\n");
    w.folder.write("cecilia.cho", "{title: Cecilia}\n");
    w.folder.write("zombie.cho", "{title: Zombie}\n");
    w.reload();
    w.manager.showAllSongs();
    QCOMPARE(w.manager.songTableTitles(),
             (QStringList{"blue 166", "blue 1024", "Cecilia", "Zombie"}));

    w.folder.write("zombie.cho", QStringLiteral("{title: \u00C7a plane pour moi}\n").toUtf8());
    QVERIFY(w.waitForReload());
    QCOMPARE(w.manager.currentSort(), Sort::original);
    QCOMPARE(w.manager.songTableTitles(),
             (QStringList{"blue 166", "blue 1024", QStringLiteral("\u00C7a plane pour moi"),
                          "Cecilia"}));
    song_order::setTextLocale(QLocale::system());
}

void TestLibraryFollower::songFilesComeAndGo_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("library");     // all songs, by file name
    QTest::addColumn<QStringList>("workingSet");  // the working setlist ("Gig" = dust, blue)

    QTest::newRow("added") << "add"
                           << QStringList{"angie.pro", "blue.cho", "creep.txt", "dust.cho",
                                          "echo.cho"}
                           << QStringList{"S:dust.cho", "S:blue.cho"};
    QTest::newRow("removed") << "remove" << QStringList{"angie.pro", "creep.txt", "dust.cho"}
                             << QStringList{"S:dust.cho", "I:blue|"};
    QTest::newRow("renamed") << "rename"
                             << QStringList{"angie.pro", "creep.txt", "dust.cho", "navy.cho"}
                             << QStringList{"S:dust.cho", "I:blue|"};
}

void TestLibraryFollower::songFilesComeAndGo() {
    QFETCH(QString, operation);
    Followed w;
    w.loadLibrary();
    w.manager.showAllSongs();
    w.manager.loadSetlist("Gig");
    w.manager.selectSong(indexOfFile(w.manager.songRows(), "blue.cho"));
    w.manager.addSelectedToList();

    if (operation == "add") w.folder.write("echo.cho", "{title: Echo}\n");
    if (operation == "remove") QVERIFY(QFile::remove(w.folder.filePath("blue.cho")));
    if (operation == "rename") {
        QVERIFY(QFile::rename(w.folder.filePath("blue.cho"), w.folder.filePath("navy.cho")));
    }
    QVERIFY(w.waitForReload());

    QStringList library;
    for (const SetlistItemPtr& song : w.data.getAllSongs()->items) library << song->fileName;
    library.sort();
    QTEST(library, "library");
    QStringList workingSet;
    for (const TableRow& row : w.manager.setlistRows()) workingSet << describe(row.item);
    QTEST(workingSet, "workingSet");
    QVERIFY(w.manager.hasUnsavedChanges());
    // The song table shows the new library, and a song that went away shows as missing.
    QCOMPARE(w.manager.songRows().size(), library.size());
    const SetlistItem& last = *w.manager.setlistRows().last().item;
    QCOMPARE(w.data.library.isMissingSong(last), operation != "add");
    QCOMPARE(w.manager.songCount(), operation == "add" ? 2 : 1);
}

void TestLibraryFollower::setlistFilesFollow() {
    Followed w;
    w.loadLibrary();
    w.manager.showList(SongList::setlist("x"));
    w.manager.sortSongs(Sort::title);

    w.folder.write("Setlists/New.txt", "creep\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.manager.getSetlistNames(), (QStringList{"Gig", "New", "x"}));

    // The setlist the song table shows changes: the table follows, still sorted.
    w.folder.write("Setlists/x.txt", "dust\ncreep\nangie\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.last().setlists, QSet<QString>{"x"});
    QCOMPARE(fileNames(w.manager.songRows()), (QStringList{"angie.pro", "creep.txt", "dust.cho"}));
    QCOMPARE(w.manager.currentSort(), Sort::title);

    QVERIFY(QFile::remove(w.folder.filePath("Setlists/New.txt")));
    QVERIFY(w.waitForReload());
    QCOMPARE(w.manager.getSetlistNames(), (QStringList{"Gig", "x"}));
}

void TestLibraryFollower::workingSetlistFile_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<SetlistFileState>("state");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("changedMark");

    QTest::newRow("clean: taken in")
        << false << false << SetlistFileState::reloaded << QStringList{"Creep", "Angie"} << false;
    QTest::newRow("edited: the user's version stays")
        << true << false << SetlistFileState::changedWhileEdited << QStringList{"Dust", "Tune up"}
        << true;
    QTest::newRow("removed: rows stay, unsaved")
        << false << true << SetlistFileState::removed << QStringList{"Dust"} << true;
}

void TestLibraryFollower::workingSetlistFile() {
    QFETCH(bool, edited);
    QFETCH(bool, removed);
    Followed w;
    w.loadLibrary();
    w.manager.loadSetlist("Gig");
    if (edited) w.manager.addNonSong(1, "Tune up", "", false);

    if (removed) {
        QVERIFY(QFile::remove(w.folder.filePath("Setlists/Gig.txt")));
    } else {
        w.folder.write("Setlists/Gig.txt", "creep\nangie\n");
    }
    QVERIFY(w.waitForReload());
    QTEST(w.states.last(), "state");
    QTEST(w.setlistTitles(), "rows");
    QTEST(w.manager.hasUnsavedChanges(), "changedMark");
    QCOMPARE(w.manager.setlistName(), QStringLiteral("Gig"));

    if (edited) {
        // "Reload" takes the disk version.
        workspace_refresh::reloadWorkingSetlist(w.manager);
        QCOMPARE(w.setlistTitles(), (QStringList{"Creep", "Angie"}));
        QVERIFY(!w.manager.hasUnsavedChanges());
        QCOMPARE(w.manager.songTime(), 180 + 270);
    }
}

void TestLibraryFollower::undoFollowsReload_data() {
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("blueNow");  // how the song shows after the reload

    QTest::newRow("title changed") << false << "Blue Moon";
    QTest::newRow("file removed") << true << "blue";
}

// Steps taken before the reload bring the songs back as the library has them now: a changed
// title, or the bare line of a song whose file went away.
void TestLibraryFollower::undoFollowsReload() {
    QFETCH(bool, removed);
    QFETCH(QString, blueNow);
    Followed w;
    w.loadLibrary();
    w.manager.loadSetlist("x");
    w.manager.moveItem(0, 2);

    if (removed) {
        QVERIFY(QFile::remove(w.folder.filePath("blue.cho")));
    } else {
        w.folder.write("blue.cho", "{title: Blue Moon}\n{duration: 300}\n");
    }
    QVERIFY(w.waitForReload());
    const QStringList moved{"Set 1", "Angie", blueNow, "Tune", "Angie", "Encore", "Creep"};
    QCOMPARE(w.setlistTitles(), moved);
    const SetlistItemPtr blue = w.manager.setlistRows()[2].item;

    QVERIFY(w.manager.undo());
    QCOMPARE(w.setlistTitles(),
             (QStringList{"Angie", "Set 1", blueNow, "Tune", "Angie", "Encore", "Creep"}));
    QCOMPARE(w.manager.setlistRows()[2].item, blue);
    QCOMPARE(w.manager.songTime(), removed ? 270 + 270 + 180 : 270 + 300 + 270 + 180);
    QVERIFY(w.manager.undo());  // before "x" was loaded
    QVERIFY(w.manager.setlistRows().isEmpty());
    QVERIFY(w.manager.redo());
    QVERIFY(w.manager.redo());
    QCOMPARE(w.setlistTitles(), moved);
    QCOMPARE(w.manager.setlistRows()[2].item, blue);
    QCOMPARE(w.data.library.isMissingSong(*blue), removed);
}

// Many files written at once, as a sync client does: one reload that has them all.
void TestLibraryFollower::burstGivesOneReload() {
    Followed w;
    w.data.follower().watcher().setDelays(1000, 60000);
    w.loadLibrary();
    for (int i = 0; i < 500; ++i) {
        w.folder.write(QStringLiteral("burst%1.cho").arg(i), "{title: Burst}\n");
    }
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.size(), 1);
    QCOMPARE(w.reloads[0].songs.size(), 500);
    QCOMPARE(w.data.getAllSongs()->items.size(), 504);

    // A later change is a reload of its own: nothing of the burst was left over for it.
    w.folder.write("late.cho", "{title: Late}\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.size(), 2);
    QCOMPARE(w.reloads[1].songs, QSet<QString>{"late.cho"});
}

// Save and the printed page are Corvelle's own writes: the folder is looked at again, but
// nothing is reloaded.
void TestLibraryFollower::ownWritesGiveNone() {
    Followed w;
    w.loadLibrary();
    QSignalSpy skipped(&w.data.follower(), &LibraryFollower::reloadSkipped);
    w.manager.loadSetlist("x");
    w.manager.moveItem(0, 3);
    QCOMPARE(w.manager.saveSetlist(), 0);
    QCOMPARE(w.manager.saveSetlist("Copy"), 0);
    QCOMPARE(w.manager.createHTML(), 0);
    QVERIFY(skipped.wait(kWaitMs));
    QVERIFY(w.reloads.isEmpty());
    QCOMPARE(w.manager.setlistName(), QStringLiteral("Copy"));
    QVERIFY(!w.manager.hasUnsavedChanges());

    // Someone else's change after that is still seen, and only it.
    w.folder.write("Setlists/x.txt", "dust\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.size(), 1);
    QCOMPARE(w.reloads[0].setlists, QSet<QString>{"x"});
}

void TestLibraryFollower::replacedFileStaysFollowed_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("saved");    // as long as the file was
    QTest::addColumn<QByteArray>("written");  // written in place afterwards
    QTest::addColumn<QStringList>("savedShows");
    QTest::addColumn<QStringList>("writtenShows");

    QTest::newRow("song") << "blue.cho" << QByteArray("{title: Bleu}\n{duration: 200}\n{book: B}\n")
                          << QByteArray("{title: Blue Note}\n") << QStringList{"Bleu"}
                          << QStringList{"Blue Note"};
    QTest::newRow("setlist") << "Setlists/Gig.txt" << QByteArray("blue\n")
                             << QByteArray("creep\nangie\n") << QStringList{"Blue"}
                             << QStringList{"Creep", "Angie"};
}

// An editor or a sync client saves by renaming a new file over the old one, so fast that the
// new file has the old one's size and times (file times tick coarsely). The change is still
// read, and a later write into the new file in place is seen too.
void TestLibraryFollower::replacedFileStaysFollowed() {
    QFETCH(QString, file);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, written);
    Followed w;
    w.loadLibrary();
    w.manager.loadSetlist("Gig");
    const auto shows = [&w, &file] {
        if (file.startsWith("Setlists/")) return w.setlistTitles();
        return QStringList{w.data.getAllSongs()->items[1]->title};  // Angie, Bl..., Creep, Dust
    };
    const QString path = w.folder.filePath(file);
    const QDateTime modified = QFileInfo(path).lastModified();

    QSaveFile replacement(path);
    QVERIFY(replacement.open(QIODevice::WriteOnly));
    replacement.write(saved);
    QVERIFY(replacement.commit());
    QFile times(path);
    QVERIFY(times.open(QIODevice::ReadOnly));
    QVERIFY(times.setFileTime(modified, QFileDevice::FileModificationTime));
    times.close();
    QVERIFY(w.waitForReload());
    QTEST(shows(), "savedShows");

    w.folder.write(file, written);
    QVERIFY(w.waitForReload());
    QTEST(shows(), "writtenShows");
}

// A folder without setlists: the first Save makes the "Setlists" folder, and setlists that others
// put there afterwards are seen too.
void TestLibraryFollower::setlistsFolderMadeBySave() {
    Followed w;
    writeLibrary(w.folder);
    QVERIFY(QDir(w.folder.filePath("Setlists")).removeRecursively());
    w.reload();
    QSignalSpy skipped(&w.data.follower(), &LibraryFollower::reloadSkipped);
    w.manager.showAllSongs();
    w.manager.selectSong(indexOfFile(w.manager.songRows(), "dust.cho"));
    w.manager.addSelectedToList();
    QCOMPARE(w.manager.saveSetlist("First"), 0);
    QVERIFY(skipped.wait(kWaitMs));

    w.folder.write("Setlists/Synced.txt", "creep\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.last().setlists, QSet<QString>{"Synced"});
    QCOMPARE(w.manager.getSetlistNames(), (QStringList{"First", "Synced"}));
}

// A song file away while the setlist is saved (renamed, not synced yet): the line goes back to
// the file as it was, and it is the song again once the file is back.
void TestLibraryFollower::missingSongLineSurvivesSaveAndReturns() {
    Followed w;
    w.loadLibrary();
    w.folder.write("Setlists/Gig.txt", "dust\nblue\n- Tune -\n");
    w.reload();
    w.manager.loadSetlist("Gig");

    QVERIFY(QFile::rename(w.folder.filePath("blue.cho"), w.folder.filePath("blue.away")));
    QVERIFY(w.waitForReload());
    const SetlistItem& missing = *w.manager.setlistRows()[1].item;
    QVERIFY(missing.bareLine);
    QVERIFY(w.data.library.isMissingSong(missing));
    QVERIFY(!w.data.library.isMissingSong(*w.manager.setlistRows()[2].item));

    w.manager.moveItem(2, 0);
    QCOMPARE(w.manager.saveSetlist(), 0);
    QCOMPARE(w.folder.read("Setlists/Gig.txt"), QByteArray("- Tune -\ndust\nblue\n"));

    QVERIFY(QFile::rename(w.folder.filePath("blue.away"), w.folder.filePath("blue.cho")));
    QVERIFY(w.waitForReload());
    QCOMPARE(describe(w.manager.setlistRows()[2].item), QStringLiteral("S:blue.cho"));
    QVERIFY(!w.manager.hasUnsavedChanges());
    QCOMPARE(w.manager.songCount(), 2);
    QVERIFY(w.data.library.goneSongLines.isEmpty());
}

void TestLibraryFollower::followingCanBeSwitchedOff() {
    Followed w;
    w.data.settings.followFolder = false;
    w.loadLibrary();
    QVERIFY(w.data.follower().watcher().folder().isEmpty());
    w.data.settings.followFolder = true;
    w.reload();
    QCOMPARE(w.data.follower().watcher().folder(), w.folder.path());
}

void TestLibraryFollower::reloadGivesWhatAFreshLoadGives_data() {
    QTest::addColumn<QStringList>("before");  // files written over the standard library
    QTest::addColumn<SongList>("list");       // shown in the song table
    QTest::addColumn<QStringList>("change");  // files written (or removed) while followed

    QTest::newRow("a second book line")
        << QStringList{} << SongList::book("B")
        << QStringList{"blue.cho={title: Blue}\n{book: B}\n{book: B}\n"};
    QTest::newRow("book lines of another song")
        << QStringList{} << SongList::book("Rock")
        << QStringList{"dust.cho={title: Dust}\n{book: Rock}\n{book: Rock}\n{book: Rock}\n"};
    QTest::newRow("a book line taken away")
        << QStringList{"blue.cho={title: Blue}\n{book: B}\n{book: B}\n"} << SongList::book("B")
        << QStringList{"blue.cho={title: Blue}\n{book: B}\n"};
    QTest::newRow("the line names another file now")
        << QStringList{"Book of Love.chopro={title: Book of Love}\n",
                       "Book of Love -- Monotones.chopro={title: Book of Love (Monotones)}\n",
                       "Setlists/Gig.txt=dust\nBook of Love\nblue\n"}
        << SongList::allSongs() << QStringList{"Book of Love.chopro="};
    QTest::newRow("a song gone: no number, not counted")
        << QStringList{"Setlists/Gig.txt=blue\ndust\n"} << SongList::allSongs()
        << QStringList{"blue.cho="};
    QTest::newRow("a song of the setlist changed: still used")
        << QStringList{"Setlists/Gig.txt=blue\ndust\n"} << SongList::allSongs()
        << QStringList{"blue.cho={title: Blue Two}\n", "zed.cho={title: Zed}\n"};
    QTest::newRow("a song the setlist names comes: used")
        << QStringList{"Setlists/Gig.txt=blue\nnewcomer\n"} << SongList::allSongs()
        << QStringList{"newcomer.cho={title: Newcomer}\n"};
    QTest::newRow("a changed title keeps the language's order")
        << QStringList{"zombie.cho={title: Zombie}\n{book: B}\n",
                       "b1024.cho={title: blue 1024}\n{book: B}\n",
                       "cecilia.cho={title: Cecilia}\n{book: B}\n"}
        << SongList::book("B")
        << QStringList{"blue.cho={title: \u00C7a plane pour moi}\n{book: B}\n",
                       "b166.cho={title: blue 166}\n{book: B}\n"};
    // Moved rows pass each other on their way, down the list and up.
    QTest::newRow("changed titles cross")
        << QStringList{"apple.cho={title: Apple}\n{book: X}\n",
                       "banana.cho={title: Banana}\n{book: X}\n",
                       "cherry.cho={title: Cherry}\n{book: X}\n",
                       "date.cho={title: Date}\n{book: X}\n",
                       "elder.cho={title: Elder}\n{book: X}\n"}
        << SongList::book("X")
        << QStringList{
               "apple.cho={title: Zulu}\n{book: X}\n", "banana.cho={title: Yak}\n{book: X}\n",
               "elder.cho={title: Aardvark}\n{book: X}\n", "kiwi.cho={title: Kiwi}\n{book: X}\n"};
    QTest::newRow("a used song's second book line")
        << QStringList{"Setlists/Gig.txt=blue\n"} << SongList::book("B")
        << QStringList{"blue.cho={title: Blue}\n{book: B}\n{book: B}\n"};
}

// A library read again because its folder changed shows exactly what reading it afresh shows.
void TestLibraryFollower::reloadGivesWhatAFreshLoadGives() {
    QFETCH(QStringList, before);
    QFETCH(SongList, list);
    QFETCH(QStringList, change);
    Followed w;
    writeLibrary(w.folder);
    applyFiles(w.folder, before);
    w.reload();
    w.manager.showList(list);
    w.manager.loadSetlist("Gig");

    applyFiles(w.folder, change);
    QVERIFY(w.waitForReload());

    WorkspaceFixture fresh;
    fresh.data.settings.sources = {SourceEntry{QStringLiteral("Test"), w.folder.path()}};
    fresh.data.loadSource(QStringLiteral("Test"));
    fresh.manager.showList(list);
    fresh.manager.loadSetlist("Gig");
    QCOMPARE(shown(w.manager), shown(fresh.manager));
}

// The setlist's own file changes on disk: the rows selected stay selected by their place, not
// by their song, so of a song that is there twice only the copy selected stays so.
void TestLibraryFollower::setlistSelectionStaysWithItsRow() {
    Followed w;
    w.loadLibrary();
    w.folder.write("Setlists/Gig.txt", "dust\nblue\ndust\n");
    w.reload();
    w.manager.loadSetlist("Gig");
    w.manager.selectSetlistRow(2);

    w.folder.write("Setlists/Gig.txt", "dust\nblue\ndust\ncreep\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.states.last(), SetlistFileState::reloaded);
    QList<int> selected;
    for (int i = 0; i < w.manager.setlistRows().size(); ++i) {
        if (w.manager.setlistRows()[i].selected) selected << i;
    }
    QCOMPARE(selected, QList<int>{2});
    w.manager.removeSelectedFromList();
    QCOMPARE(w.setlistTitles(), (QStringList{"Dust", "Blue", "Creep"}));
}

void TestLibraryFollower::watchBudget_data() {
    QTest::addColumn<int>("limit");  // watches the system allows
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("library");  // all songs by title, afterwards
    const QStringList operations{"add", "change", "remove", "rename"};
    const QList<QStringList> libraries{{"Angie", "Blue", "Creep", "Dust", "Echo"},
                                       {"Angie", "Bleu", "Creep", "Dust"},
                                       {"Angie", "Creep", "Dust"},
                                       {"Angie", "Blue", "Creep", "Dust"}};
    for (const int limit : {2, 1, 0}) {
        for (qsizetype i = 0; i < operations.size(); ++i) {
            QTest::addRow("%d watches, %s", limit, qPrintable(operations[i]))
                << limit << operations[i] << libraries[i];
        }
    }
}

// A library of any size costs the folder's and its setlists' watches; when the system allows
// fewer, the user is told, and every kind of change is still seen, a write in place that keeps
// the file's size too.
void TestLibraryFollower::watchBudget() {
    QFETCH(int, limit);
    QFETCH(QString, operation);
    Followed w;
    FolderWatcher& watcher = w.data.follower().watcher();
    watcher.setWatchLimit(limit);
    QSignalSpy following(&watcher, &FolderWatcher::followingChanged);
    writeLibrary(w.folder);
    // Files beside the songs cost no watch of their own.
    for (int i = 0; i < 300; ++i) w.folder.write(QStringLiteral("note%1.md").arg(i), "notes\n");
    w.reload();
    // The system answers on the watcher's thread, a moment after the load.
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.isPending(), kWaitMs);
    QCOMPARE(watcher.watchCount(), limit);
    QCOMPARE(following.size(), limit < 2 ? 1 : 0);
    if (limit < 2) {
        const QString refused = limit == 0 ? w.folder.path() : w.folder.filePath("Setlists");
        QVERIFY(watcher.notFollowedReason().contains(QDir::toNativeSeparators(refused)));
        QVERIFY(watcher.notFollowedReason().contains("not followed"));
    }

    if (operation == "add") w.folder.write("echo.cho", "{title: Echo}\n");
    // As long as the file was, written into the same file.
    if (operation == "change")
        w.folder.write("blue.cho", "{title: Bleu}\n{duration: 200}\n{book: B}\n");
    if (operation == "remove") QVERIFY(QFile::remove(w.folder.filePath("blue.cho")));
    if (operation == "rename") {
        QVERIFY(QFile::rename(w.folder.filePath("blue.cho"), w.folder.filePath("navy.cho")));
    }
    QVERIFY(w.waitForReload());
    QStringList titles;
    for (const SetlistItemPtr& song : w.data.getAllSongs()->items) titles << song->title;
    QTEST(titles, "library");

    // A setlist written in place is seen even where the Setlists folder has no watch.
    w.folder.write("Setlists/Gig.txt", "creep\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.reloads.last().setlists, QSet<QString>{"Gig"});
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.isPending(), kWaitMs);
    QCOMPARE(watcher.watchCount(), limit);
    QCOMPARE(following.size(), limit < 2 ? 1 : 0);
}

// The whole source folder removed (a sync client starting over, a restore from a backup): the
// window keeps what it shows while the folder is away, and follows it again once it is back.
void TestLibraryFollower::recreatedFolderFollowedAgain() {
    Followed w;
    w.loadLibrary();
    w.manager.loadSetlist("Gig");
    QTRY_COMPARE_WITH_TIMEOUT(w.data.follower().watcher().watchCount(), 2, kWaitMs);
    QVERIFY(QDir(w.folder.path()).removeRecursively());
    QTest::qWait(500);  // several looks at a folder that is not there
    QVERIFY(w.reloads.isEmpty());
    QCOMPARE(w.data.getAllSongs()->items.size(), 4);

    QVERIFY(QDir().mkpath(w.folder.filePath("Setlists")));
    w.folder.write("echo.cho", "{title: Echo}\n");
    w.folder.write("Setlists/Gig.txt", "echo\ndust\n");
    QVERIFY(w.waitForReload());
    QTRY_COMPARE_WITH_TIMEOUT(w.data.getAllSongs()->items.size(), 1, kWaitMs);
    QCOMPARE(w.data.getAllSongs()->items[0]->title, QStringLiteral("Echo"));
    QTRY_COMPARE_WITH_TIMEOUT(w.setlistTitles(), (QStringList{"Echo", "dust"}), kWaitMs);
    QVERIFY(w.data.library.isMissingSong(*w.manager.setlistRows()[1].item));
    QTRY_COMPARE_WITH_TIMEOUT(w.data.follower().watcher().watchCount(), 2, kWaitMs);

    // Followed like any folder: a later change in it is seen too.
    w.folder.write("echo.cho", "{title: Echo Two}\n");
    QVERIFY(w.waitForReload());
    QCOMPARE(w.data.getAllSongs()->items[0]->title, QStringLiteral("Echo Two"));
}

QTEST_GUILESS_MAIN(TestLibraryFollower)
#include "tst_library_follower.moc"
