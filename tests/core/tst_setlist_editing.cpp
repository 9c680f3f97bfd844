// The working setlist: numbering and figures, edits, the unsaved-changes mark, loading, saving
// and printing.

#include "support/workspace_fixture.h"
#include "workspace/workspace_set_up.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// The file name follows from the title, so song("A") refers to "a.cho". The tempo is left at 0, as
// the figures checked here do not use it.
SetlistItemPtr song(const QString& title, qint64 duration = 0, qint64 energy = 0) {
    return SetlistItem::song(title.toLower() + QStringLiteral(".cho"), title, QString(), QString(),
                             duration, energy, 0);
}

// The last argument decides the kind of row: true gives a divider, which opens a section, and
// false an instruction, which does not.
SetlistItemPtr divider(const QString& title) {
    return SetlistItem::nonSong(title, {}, true);
}

SetlistItemPtr instruction(const QString& title) {
    return SetlistItem::nonSong(title, {}, false);
}

// A title names the row's starting index, so a list of titles shows directly where each row went.
QList<TableRow> fiveSongs() {
    return rowsFor({song("r0"), song("r1"), song("r2"), song("r3"), song("r4")});
}

// 0 stands for a row without a number.
QList<int> numbers(const QList<TableRow>& rows) {
    // Numbering starts at 1, so 0 cannot be mistaken for a real number.
    QList<int> result;
    for (const TableRow& row : rows) result << row.number.value_or(0);
    return result;
}

// Sorted by name, so the result can be compared with a fixed list. Folders are left out.
QStringList setlistFiles(const TempFolder& folder) {
    return QDir(folder.filePath(QStringLiteral("Setlists"))).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// Tests build their own WorkspaceFixture and share no state. WorkspaceSetUp puts rows, name or
// mark in place directly, past the editing methods, so a mark seen afterwards comes from the edit
// under test.
class TestSetlistEditing : public QObject {
    Q_OBJECT

private slots:
    void sectionFigures_data();
    void sectionFigures();
    void sectionFiguresFollowMoves();
    void moveItem_data();
    void moveItem();
    void addSelectedToList();
    void removeSelectedFromList_data();
    void removeSelectedFromList();
    void addNonSong_data();
    void addNonSong();
    void updateEntry_data();
    void updateEntry();
    void setlistTitle_data();
    void setlistTitle();
    void loadAndSave();
    void saveFailureChangesNothing_data();
    void saveFailureChangesNothing();
    void printing_data();
    void printing();
};

void TestSetlistEditing::sectionFigures_data() {
    QTest::addColumn<bool>("resetNumbers");
    QTest::addColumn<QList<int>>("expectedNumbers");

    // The rows are A, D1, B, I, E, D2, G. A single count gives the songs 1 to 4. Counting per
    // section starts again after D1 and D2 but not after the instruction I, so E is 2.
    QTest::newRow("one count") << false << QList<int>{1, 0, 2, 0, 3, 0, 4};
    QTest::newRow("count per section") << true << QList<int>{1, 0, 1, 0, 2, 0, 1};
}

void TestSetlistEditing::sectionFigures() {
    QFETCH(bool, resetNumbers);
    QFETCH(QList<int>, expectedNumbers);

    WorkspaceFixture ws;
    ws.data.settings.timeBetween = 30;
    ws.data.settings.resetNumbersPerSection = resetNumbers;
    Workspace& m = ws.manager;
    WorkspaceSetUp::setlistRows(m) =
        rowsFor({song("A", 200, 3), divider("D1"), song("B", 180, 0), instruction("I"),
                 song("E", 240, 5), divider("D2"), song("G", 100, 4)});

    m.updateSetlistContent();
    m.updateSetlistContent();  // figures are recomputed, never added up

    QCOMPARE(numbers(m.setlistRows()), expectedNumbers);
    QCOMPARE(m.songCount(), 4);
    // 200 + 180 + 240 + 100 = 720. A stands before the first divider, so it counts here but in
    // neither section below.
    QCOMPARE(m.songTime(), qint64(720));
    // The time between songs is added once per song, the last one included: 720 + 4 * 30 = 840.
    QCOMPARE(m.runningTime(), qint64(840));
    const TableRow& d1 = m.setlistRows()[1];
    QCOMPARE(d1.sectionSongs, 2);
    // B and E with their pauses: 180 + 240 + 2 * 30 = 480. The instruction between them adds
    // neither a song nor time.
    QCOMPARE(d1.sectionTime, qint64(480));
    // The energy is an average over songs that state one. B has 0 and is left out; counting it
    // would give 2.5 instead of 5.
    QCOMPARE(d1.sectionEnergy, 5.0);
    const TableRow& d2 = m.setlistRows()[5];
    QCOMPARE(d2.sectionSongs, 1);
    QCOMPARE(d2.sectionTime, qint64(130));
    QCOMPARE(d2.sectionEnergy, 4.0);
    // Recomputing figures is not an edit, so it must not mark the setlist as changed.
    QVERIFY(!m.hasUnsavedChanges());
}

void TestSetlistEditing::sectionFiguresFollowMoves() {
    WorkspaceFixture ws;
    ws.data.settings.timeBetween = 10;
    Workspace& m = ws.manager;
    WorkspaceSetUp::setlistRows(m) = rowsFor({divider("D1"), song("A", 100, 2), divider("D2")});
    m.updateSetlistContent();
    QCOMPARE(m.setlistRows()[0].sectionSongs, 1);

    // The second argument is a gap between rows, not a row: 3 is the gap below the last of three
    // rows. The move recomputes the figures itself, so no further update is called.
    m.moveItem(1, 3);

    QCOMPARE(m.setlistTableTitles(), (QStringList{"D1", "D2", "A"}));
    // D1 has lost its one song. Its earlier figures must be cleared, and the average over no songs
    // is 0.
    const TableRow& empty = m.setlistRows()[0];
    QCOMPARE(empty.sectionSongs, 0);
    QCOMPARE(empty.sectionTime, qint64(0));
    QCOMPARE(empty.sectionEnergy, 0.0);
    QCOMPARE(m.setlistRows()[1].sectionSongs, 1);
    // The song is now counted under D2, with its pause: 100 + 10 = 110.
    QCOMPARE(m.setlistRows()[1].sectionTime, qint64(110));
    QCOMPARE(m.setlistRows()[1].sectionEnergy, 2.0);
}

void TestSetlistEditing::moveItem_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("changed");

    const QStringList unchanged{"r0", "r1", "r2", "r3", "r4"};
    // The gap is counted before the row is taken out. Moving 0 to gap 3 aims between r2 and r3;
    // once r0 is gone that place has index 2, hence r1, r2, r0, r3, r4.
    QTest::newRow("down") << 0 << 3 << QStringList{"r1", "r2", "r0", "r3", "r4"} << true;
    // Moving up needs no such correction, as taking out row 3 does not shift the gaps above it.
    QTest::newRow("up") << 3 << 0 << QStringList{"r3", "r0", "r1", "r2", "r4"} << true;
    QTest::newRow("below the last row")
        << 1 << 5 << QStringList{"r0", "r2", "r3", "r4", "r1"} << true;
    // A row dropped where it was changes nothing, so it leaves no mark either.
    QTest::newRow("onto its own gap") << 2 << 2 << unchanged << false;
    // Row 2 lies between gaps 2 and 3, so dropping it on either leaves the order as it is.
    QTest::newRow("onto the gap below itself") << 2 << 3 << unchanged << false;
    // Five rows have the indices 0 to 4 and the gaps 0 to 5. A row of 5 or -1, or a gap of 6, must
    // be ignored without touching the list.
    QTest::newRow("from outside the list") << 5 << 0 << unchanged << false;
    QTest::newRow("from before the list") << -1 << 2 << unchanged << false;
    QTest::newRow("to outside the list") << 0 << 6 << unchanged << false;
}

void TestSetlistEditing::moveItem() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    QFETCH(bool, changed);

    WorkspaceFixture ws;
    Workspace& m = ws.manager;
    WorkspaceSetUp::setlistRows(m) = fiveSongs();

    m.moveItem(from, to);

    QCOMPARE(m.setlistTableTitles(), order);
    QCOMPARE(m.hasUnsavedChanges(), changed);
    // Numbers belong to positions, not songs: after a move they run from 1 to 5 again, whichever
    // song comes first.
    if (changed) QCOMPARE(numbers(m.setlistRows()), (QList<int>{1, 2, 3, 4, 5}));
}

void TestSetlistEditing::addSelectedToList() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    // The indices used below refer to this order: row 0 is Blue and row 3 is Creep.
    m.sortSongs(Sort::tempo);  // Blue, Dust, Angie, Creep

    m.addSelectedToList();
    QVERIFY(m.setlistRows().isEmpty());
    QVERIFY2(!m.hasUnsavedChanges(), "adding nothing is no change");

    // Selected from the bottom up on purpose: the songs are added in table order, Blue before
    // Creep, not in the order they were selected.
    m.selectSong(3);
    m.selectSong(0);
    m.addSelectedToList();
    QCOMPARE(m.setlistTableTitles(), (QStringList{"Blue", "Creep"}));
    // The setlist row shares the item of the song table instead of holding a copy.
    QCOMPARE(m.setlistRows()[0].item, m.songRows()[0].item);
    QCOMPARE(numbers(m.setlistRows()), (QList<int>{1, 2}));
    QCOMPARE(m.songCount(), 2);
    QCOMPARE(m.songTime(), qint64(380));

    // A song may stand in the setlist more than once. Creep is not added again here, which shows
    // that the first call cleared the selection.
    m.selectSong(0);
    m.addSelectedToList();
    QCOMPARE(m.setlistTableTitles(), (QStringList{"Blue", "Creep", "Blue"}));
    QCOMPARE(numbers(m.setlistRows()), (QList<int>{1, 2, 3}));
    QStringList used;
    for (const TableRow& row : m.songRows()) {
        QVERIFY(!row.selected);
        // The mark tells whether a song is in the setlist, not how often, so Blue shows up once
        // although it was added twice.
        if (row.used) used << row.item->title;
    }
    QCOMPARE(used, (QStringList{"Blue", "Creep"}));
}

void TestSetlistEditing::removeSelectedFromList_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("remaining");

    // Taking out row 1 shifts the later rows up by one. Removal must still hit r3, which by then
    // has index 2.
    QTest::newRow("two apart") << QList<int>{1, 3} << QStringList{"r0", "r2", "r4"};
    // Neighbours are the case where a forward loop that steps on after removing a row would skip
    // the second one.
    QTest::newRow("neighbours") << QList<int>{2, 3} << QStringList{"r0", "r1", "r4"};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << QStringList{};
    QTest::newRow("none") << QList<int>{} << QStringList{"r0", "r1", "r2", "r3", "r4"};
}

void TestSetlistEditing::removeSelectedFromList() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, remaining);

    WorkspaceFixture ws;
    Workspace& m = ws.manager;
    WorkspaceSetUp::setlistRows(m) = fiveSongs();
    WorkspaceSetUp::setSetlistName(m, QStringLiteral("Gig"));
    for (int i : selected) m.selectSetlistRow(i);

    m.removeSelectedFromList();

    QCOMPARE(m.setlistTableTitles(), remaining);
    QList<int> expectedNumbers;
    // The rows left are numbered from 1 without gaps, and removing everything leaves no numbers at
    // all.
    for (int i = 1; i <= remaining.size(); ++i) expectedNumbers << i;
    QCOMPARE(numbers(m.setlistRows()), expectedNumbers);
    QCOMPARE(m.songCount(), int(remaining.size()));
    // Removing nothing is no change and sets no mark.
    QCOMPARE(m.getSetlistTitle(),
             selected.isEmpty() ? QStringLiteral("Gig") : QStringLiteral("Gig \u2022"));
}

void TestSetlistEditing::addNonSong_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("isDivider");
    QTest::addColumn<bool>("markedBefore");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("numbers");

    // The new row goes in front of the row at the index. With counting per section the divider at
    // 2 makes r2 start again, hence 1, 2, 0, 1.
    QTest::newRow("divider above the third row")
        << 2 << "Intro" << true << false << QStringList{"r0", "r1", "Intro", "r2"}
        << QList<int>{1, 2, 0, 1};
    // An index equal to the number of rows appends.
    QTest::newRow("instruction at the end")
        << 3 << "Tune" << false << false << QStringList{"r0", "r1", "r2", "Tune"}
        << QList<int>{1, 2, 3, 0};
    // An empty title adds nothing. The numbers are left empty because the test returns before it
    // compares them.
    QTest::newRow("empty title, clean")
        << 1 << "" << true << false << QStringList{"r0", "r1", "r2"} << QList<int>{};
    QTest::newRow("empty title keeps the mark")
        << 1 << "" << false << true << QStringList{"r0", "r1", "r2"} << QList<int>{};
}

void TestSetlistEditing::addNonSong() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(bool, isDivider);
    QFETCH(bool, markedBefore);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, numbers);

    WorkspaceFixture ws;
    ws.data.settings.resetNumbersPerSection = true;
    Workspace& m = ws.manager;
    WorkspaceSetUp::setlistRows(m) = rowsFor({song("r0"), song("r1"), song("r2")});
    WorkspaceSetUp::setUnsavedChanges(m, markedBefore);
    // The line break and the spaces at both ends of the second line must survive, as the details
    // are kept without trimming.
    const QString details = QStringLiteral("first line\n  second ");

    m.addNonSong(index, title, details, isDivider);

    QCOMPARE(m.setlistTableTitles(), titles);
    if (title.isEmpty()) {
        // Refusing the row must not set the mark, and must not clear one left by an earlier edit
        // either.
        QCOMPARE(m.hasUnsavedChanges(), markedBefore);
        return;
    }
    QVERIFY(m.hasUnsavedChanges());
    // The local table value hides the helper of the same name, so the helper needs the leading
    // colons.
    QCOMPARE(::numbers(m.setlistRows()), numbers);
    const SetlistItem& added = *m.setlistRows()[index].item;
    QCOMPARE(added.isDivider, isDivider);
    QCOMPARE(added.isInstruction, !isDivider);
    QCOMPARE(added.comment, details);
    // A row that is not a song has no file behind it and no duration, so it adds nothing to the
    // song time.
    QCOMPARE(added.fileName, QString());
    QCOMPARE(added.duration, qint64(0));
}

void TestSetlistEditing::updateEntry_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("changed");

    // Stored setlist x: Angie, Set 1, Blue, Tune, Angie, Encore, Creep
    QTest::newRow("divider") << 1 << "Set A" << true;
    // An existing entry may be given an empty title, whereas addNonSong refuses to create one.
    QTest::newRow("instruction, empty title") << 3 << "" << true;
    // Songs cannot be edited this way. Their items are shared with the library, so a change here
    // would reach beyond the setlist.
    QTest::newRow("song") << 0 << "Other" << false;
}

void TestSetlistEditing::updateEntry() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(bool, changed);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.loadSetlist(QStringLiteral("x"));
    // Copies the item itself, not the pointer, so the edit cannot alter the values it is compared
    // with.
    const SetlistItem before = *m.setlistRows()[index].item;

    m.updateEntry(index, title, QStringLiteral("new note\n"));

    QCOMPARE(m.hasUnsavedChanges(), changed);
    const SetlistItem& after = *m.setlistRows()[index].item;
    QCOMPARE(after.title, changed ? title : before.title);
    QCOMPARE(after.comment, changed ? QStringLiteral("new note\n") : before.comment);
    // The edit belongs to the working setlist: the stored one changes only when it is saved.
    m.loadSetlist(QStringLiteral("x"));
    // Loading again drops the working copy. Had the edit written through to the stored item, the
    // new title would show up here.
    QCOMPARE(m.setlistRows()[index].item->title, before.title);
}

void TestSetlistEditing::setlistTitle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("title");

    // An empty name is shown as a placeholder, and the bullet after the title stands for unsaved
    // changes. Both are added for display and are not part of the name.
    QTest::newRow("new, clean") << "" << false << "<New Setlist>";
    QTest::newRow("new, changed") << "" << true << "<New Setlist> \u2022";
    QTest::newRow("named, clean") << "Gig" << false << "Gig";
    QTest::newRow("named, changed") << "Gig" << true << "Gig \u2022";
}

void TestSetlistEditing::setlistTitle() {
    QFETCH(QString, name);
    QFETCH(bool, changed);
    QFETCH(QString, title);

    WorkspaceFixture ws;
    WorkspaceSetUp::setSetlistName(ws.manager, name);
    WorkspaceSetUp::setUnsavedChanges(ws.manager, changed);

    QCOMPARE(ws.manager.getSetlistTitle(), title);
}

void TestSetlistEditing::loadAndSave() {
    WorkspaceFixture ws;
    ws.data.settings.resetNumbersPerSection = true;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();

    m.loadSetlist(QStringLiteral("x"));
    const QStringList stored{"Angie", "Set 1", "Blue", "Tune", "Angie", "Encore", "Creep"};
    QCOMPARE(m.setlistTableTitles(), stored);
    // Counted per section: Angie is 1, Blue starts again at 1 after "Set 1", the instruction
    // "Tune" does not interrupt, so the second Angie is 2, and Creep is 1 after "Encore".
    QCOMPARE(numbers(m.setlistRows()), (QList<int>{1, 0, 1, 0, 2, 0, 1}));
    QCOMPARE(m.setlistRows()[0].item, ws.data.getSetlist(QStringLiteral("x"))->items[0]);
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("x"));

    // An unknown name must leave both the rows and the name of the current setlist alone.
    m.loadSetlist(QStringLiteral("unknown"));
    QCOMPARE(m.setlistTableTitles(), stored);
    QCOMPARE(m.setlistName(), QStringLiteral("x"));

    // Seven rows are loaded, so index 7 puts "Bow" at the end.
    m.addNonSong(7, QStringLiteral("Bow"), QString(), false);
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("x \u2022"));

    QString error;
    QCOMPARE(m.saveSetlist(QStringLiteral("Late"), &error), 0);
    // Dividers are written between triple dashes and instructions between single ones. A note
    // follows its entry on a line that starts with a slash.
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/Late.txt")),
             QByteArray("angie\n--- Set 1 ---\n/lights down\nblue\n- Tune -\nangie\n"
                        "--- Encore ---\ncreep\n- Bow -\n"));
    // Saving under a new name makes that the name of the working setlist and clears the mark.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late"));
    QVERIFY(m.setlistExists(QStringLiteral("Late")));
    // Names are told apart by case.
    QVERIFY(!m.setlistExists(QStringLiteral("late")));
    QCOMPARE(m.getSetlistNames(), (QStringList{"Gig", "Late", "x"}));
    const SetlistPtr saved = ws.data.getSetlist(QStringLiteral("Late"));
    QCOMPARE(saved->items.size(), m.setlistRows().size());
    // The library keeps its own copy of a note, so later unsaved edits do not reach it.
    QCOMPARE(saved->items[7]->title, m.setlistRows()[7].item->title);
    QVERIFY(saved->items[7]->isInstruction);
    // Songs, unlike notes, are shared between the saved setlist and the working one.
    QCOMPARE(saved->items[0], m.setlistRows()[0].item);

    // Without a name the setlist is saved under its own.
    m.moveItem(7, 0);
    QCOMPARE(m.saveSetlist(QString(), &error), 0);
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late"));
    // Saving again replaces the stored setlist; a second "Late" must not appear.
    QCOMPARE(m.getSetlistNames(), (QStringList{"Gig", "Late", "x"}));
    QCOMPARE(ws.data.getSetlist(QStringLiteral("Late"))->items.first()->title,
             QStringLiteral("Bow"));

    const QStringList titles = m.setlistTableTitles();
    // Reading the library again and clearing the working setlist means that the titles compared
    // below come from the file on disk.
    ws.reload();
    m.clearSetlist();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("<New Setlist>"));
    QCOMPARE(m.runningTime(), qint64(0));
    m.loadSetlist(QStringLiteral("Late"));
    QCOMPARE(m.setlistTableTitles(), titles);
    QCOMPARE(m.setlistRows()[1].item->comment, QString());
    // "Set 1" is at index 2 now that "Bow" leads. Its note comes back without the slash of the
    // file and with a line break at the end.
    QCOMPARE(m.setlistRows()[2].item->comment, QStringLiteral("lights down\n"));
}

// Where the session's source path points when saving: the library itself, no path, a path that
// does not exist, or a folder in which "Setlists" cannot be used.
enum class Folder { library, none, gone, blocked };
// Lets the enum serve as a column type in the test table.
Q_DECLARE_METATYPE(Folder)

void TestSetlistEditing::saveFailureChangesNothing_data() {
    QTest::addColumn<QString>("startName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Folder>("folder");

    QTest::newRow("no name") << ""
                             << "" << Folder::library;
    QTest::newRow("no source folder") << "Gig"
                                      << "" << Folder::none;
    // The slash would make the name a path into another folder, so it is refused before a file is
    // written.
    QTest::newRow("unsafe name") << "Gig"
                                 << "a/b" << Folder::library;
    QTest::newRow("source folder gone") << "Gig"
                                        << "" << Folder::gone;
    // A name that is not in use yet: the failed save must neither rename the working setlist nor
    // add "Late" to the library.
    QTest::newRow("write fails") << "Gig"
                                 << "Late" << Folder::blocked;
}

void TestSetlistEditing::saveFailureChangesNothing() {
    QFETCH(QString, startName);
    QFETCH(QString, name);
    QFETCH(Folder, folder);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    TempFolder elsewhere;
    // A plain file takes the place of the Setlists folder, so no setlist file can be created below
    // it.
    elsewhere.write(QStringLiteral("Setlists"), "not a folder");
    if (startName.isEmpty()) {
        // Both branches leave an unsaved entry behind, so the test can see that a failed save
        // keeps the mark.
        m.addNonSong(0, QStringLiteral("Hello"), QString(), false);
    } else {
        m.loadSetlist(startName);
        m.addNonSong(0, QStringLiteral("Hello"), QString(), false);
    }
    // The path is changed after loading, so loading still works and the save is the step that
    // fails.
    switch (folder) {
        case Folder::library:
            break;
        case Folder::none:
            ws.data.currentSourcePath.clear();
            break;
        case Folder::gone:
            ws.data.currentSourcePath = ws.folder.filePath("gone");
            break;
        case Folder::blocked:
            ws.data.currentSourcePath = elsewhere.path();
            break;
    }
    const QByteArray gigFile = ws.folder.read(QStringLiteral("Setlists/Gig.txt"));

    QString error;
    QCOMPARE(m.saveSetlist(name, &error), -1);

    QVERIFY2(!error.isEmpty(), "the reason must be given");
    QCOMPARE(m.setlistName(), startName);
    QVERIFY(m.hasUnsavedChanges());
    QCOMPARE(m.getSetlistNames(), (QStringList{"Gig", "x"}));
    // The stored Gig still has its single song, although the working setlist loaded from it has
    // "Hello" as a second row.
    QCOMPARE(ws.data.getSetlist(QStringLiteral("Gig"))->items.size(), 1);
    // Neither a new setlist nor a partly written file may be left behind.
    QCOMPARE(setlistFiles(ws.folder), (QStringList{"Gig.txt", "x.txt"}));
    QCOMPARE(ws.folder.read(QStringLiteral("Setlists/Gig.txt")), gigFile);
}

void TestSetlistEditing::printing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasFolder");
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<QStringList>("pieces");  // what the page must hold

    // The stored setlist Gig holds Dust alone, a red song of no duration.
    QTest::newRow("unnamed") << "" << true << true << qint64(0)
                             << QStringList{"<h1>New Setlist</h1>", "<p>0 songs"};
    // The first time includes the pause, 0 + 30 seconds for one song; the one in brackets is the
    // bare song time.
    QTest::newRow("named, colours, time around songs")
        << "Gig" << true << true << qint64(30)
        << QStringList{"<h1>Gig</h1>", "<tr class=redback>",
                       "<p>1 songs; running time: 0:00:30 (0:00:00)"};
    // With colours hidden the red song is printed with the white row class.
    QTest::newRow("colours hidden, no time around songs")
        << "Gig" << true << false << qint64(0)
        << QStringList{"<tr class=whtback>", "<p>1 songs; running time: 0:00:00 "};
    QTest::newRow("no source folder") << "Gig" << false << true << qint64(0) << QStringList{};
}

void TestSetlistEditing::printing() {
    QFETCH(QString, name);
    QFETCH(bool, hasFolder);
    QFETCH(bool, showColors);
    QFETCH(qint64, timeBetween);
    QFETCH(QStringList, pieces);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    // Songs are shared, so colouring the last one in the library, Dust, also colours it in the
    // setlist loaded below.
    ws.data.getAllSongs()->items.last()->color = QStringLiteral("r");
    ws.data.showColors = showColors;
    ws.data.settings.timeBetween = timeBetween;
    if (!name.isEmpty()) m.loadSetlist(name);
    // Cleared after loading, so the rows are there and the missing folder is the one reason to
    // fail.
    if (!hasFolder) ws.data.currentSourcePath.clear();

    QString error;
    const int result = m.createHTML(&error);
    // Called after a failed createHTML too: with no page written, nothing may be launched.
    m.openHTMLFile();

    const QList<QUrl>& launched = ws.platform.urlLauncher.launched;
    if (!hasFolder) {
        QCOMPARE(result, -1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(launched, QList<QUrl>());
        QVERIFY(!QFile::exists(ws.folder.filePath(QStringLiteral("Setlists/output.html"))));
        return;
    }
    QCOMPARE(result, 0);
    const QString page = QString::fromUtf8(ws.folder.read(QStringLiteral("Setlists/output.html")));
    // The piece is given as the message, so a failure names the text that the page lacks.
    for (const QString& piece : pieces) QVERIFY2(page.contains(piece), qPrintable(piece));
    QCOMPARE(launched.size(), 1);
    QVERIFY(launched[0].isLocalFile());
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, and then the plain strings differ for the same file.
    QCOMPARE(
        QFileInfo(launched[0].toLocalFile()).canonicalFilePath(),
        QFileInfo(ws.folder.filePath(QStringLiteral("Setlists/output.html"))).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestSetlistEditing)
#include "tst_setlist_editing.moc"
