// Undo and redo of the working setlist: every kind of change, the unsaved-changes mark following
// the saved state, edits that change nothing, the depth of the history and its records after the
// library is read again.

#include "setlists/clock_times.h"
#include "support/workspace_fixture.h"
#include "workspace/setlist_history.h"

#include <QtTest>

#include <functional>

namespace {

using Change = std::function<void(Workspace&)>;
// What the settings page does to the source "A"; `otherFolder` is a library of the same file names.
using SourceEdit = std::function<void(Session&, const QString& otherFolder)>;

// What the user sees of the working setlist: its rows, its title and when it starts.
struct Seen {
    // Rows are kept as texts, so two states count as equal when they read the same, even if undo
    // brings back other record objects.
    QStringList rows;
    QString title;
    QString start;

    static Seen of(const Workspace& m) {
        // The start is tested as an optional, not by its value, so a start of 0, midnight, still
        // counts as a start; only an unset one gives the empty string.
        return Seen{describeRows(m.setlistRows()), m.getSetlistTitle(),
                    m.setlistStart() ? clock_times::fileForm(*m.setlistStart()) : QString()};
    }
    // The defaulted comparison covers rows, title and start together, and C++20 derives the !=
    // used below from it.
    bool operator==(const Seen& other) const = default;

    static QStringList describeRows(const QList<TableRow>& rows) {
        QStringList lines;
        for (const TableRow& row : rows) lines << describe(row.item);
        return lines;
    }
};

// QCOMPARE finds this overload through the namespace of Seen and prints both states with it when
// they differ. The text is heap memory that Qt Test frees after printing.
char* toString(const Seen& seen) {
    return QTest::toString(seen.title + QStringLiteral(" at ") + seen.start + QStringLiteral(": ") +
                           seen.rows.join(QStringLiteral(", ")));
}

// Gives the first row with that title in the song table as it is now, so the index holds only
// until the table changes. A missing title gives -1, which the callers pass on unchecked; they ask
// for titles they expect in the fixture's library.
int rowOf(const Workspace& m, const QString& title) {
    for (int i = 0; i < m.songRows().size(); ++i) {
        if (m.songRows()[i].item->title == title) return i;
    }
    return -1;
}

}  // namespace

// QVariant has to know both function types before addColumn and QFETCH can carry them. The macro
// specializes a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(SourceEdit)

class TestSetlistHistory : public QObject {
    Q_OBJECT

private slots:
    // Qt Test fills the table from the slot ending in _data, then runs the slot of the same name
    // once per row. Slots without such a partner run once.
    void eachChangeUndoneAndRedone_data();
    void eachChangeUndoneAndRedone();
    void changesThatChangeNothingMakeNoStep_data();
    void changesThatChangeNothingMakeNoStep();
    void markFollowsTheSavedState();
    void saveAsNamesTheStatesBeforeIt();
    void startTimeTravelsWithTheSetlist();
    void newChangeDropsRedo();
    void keepsAtLeastAHundredSteps();
    void undoKeepsUsedMarksAndFigures();
    void recordsRelinkedOnce();
    void historyFollowsAReload();
    void historyGoesWithItsLibrary_data();
    void historyGoesWithItsLibrary();
};

// Each change here has to make exactly one step, carry the given label and alter something that
// Seen shows, or the shared test fails.
void TestSetlistHistory::eachChangeUndoneAndRedone_data() {
    QTest::addColumn<QString>("start");  // stored setlist loaded first, or "" for a new one
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("label");

    // Two songs added together are one step with the plural label; the next row adds one song and
    // expects the singular.
    QTest::newRow("add songs") << "" << Change([](Workspace& m) {
        m.selectSong(rowOf(m, QStringLiteral("Creep")));
        m.selectSong(rowOf(m, QStringLiteral("Blue")));
        m.addSelectedToList();
    }) << "Add Songs";
    QTest::newRow("add one song") << "x" << Change([](Workspace& m) {
        m.selectSong(rowOf(m, QStringLiteral("Dust")));
        m.addSelectedToList();
    }) << "Add Song";
    // Rows 0 and 4 are both Angie. Deleting them together is one step, so a single undo has to put
    // both back in their places.
    QTest::newRow("delete") << "x" << Change([](Workspace& m) {
        m.selectSetlistRow(0);
        m.selectSetlistRow(4);
        m.removeSelectedFromList();
    }) << "Delete";
    // The second number is a gap between rows, counted before the row is taken out. The 7 rows of
    // "x" have gaps 0 to 7, so this moves the last row to the top, and moveItem(0, 7) moves the
    // first to the end.
    QTest::newRow("move") << "x" << Change([](Workspace& m) { m.moveItem(6, 0); }) << "Move";
    QTest::newRow("add divider") << "x" << Change([](Workspace& m) {
        m.addNonSong(2, QStringLiteral("Break"), QStringLiteral("ten minutes"), true);
    }) << "Add Divider";
    QTest::newRow("add instruction") << "" << Change([](Workspace& m) {
        m.addNonSong(0, QStringLiteral("Tune to D"), QString(), false);
    }) << "Add Instruction";
    QTest::newRow("edit divider") << "x" << Change([](Workspace& m) {
        m.updateEntry(1, QStringLiteral("Set A"), QStringLiteral("lights up"));
    }) << "Edit Divider";
    // An existing instruction accepts an empty title as a real edit, unlike the new divider with
    // an empty title further down, which is not added at all.
    QTest::newRow("edit instruction")
        << "x" << Change([](Workspace& m) { m.updateEntry(3, QString(), QString()); })
        << "Edit Instruction";
    QTest::newRow("clear") << "x" << Change([](Workspace& m) { m.clearSetlist(); }) << "Clear";
    QTest::newRow("set start time")
        << "x" << Change([](Workspace& m) { m.setStartTime(20 * 60 + 30); }) << "Set Start Time";
    // 0 minutes is midnight and differs from having no start, so it has to make a step.
    QTest::newRow("start time of a new setlist")
        << "" << Change([](Workspace& m) { m.setStartTime(0); }) << "Set Start Time";
    // The move leaves unsaved changes for the load to replace. Clearing the history in between
    // keeps the move from counting as a step, since the test expects one.
    QTest::newRow("load over changes") << "x" << Change([](Workspace& m) {
        m.moveItem(0, 7);
        m.clearHistory();
        m.loadSetlist(QStringLiteral("Gig"));
    }) << "Load";
    // The second argument of replaceSetlist becomes the label of the step, so the caller decides
    // what the user reads beside Undo.
    QTest::newRow("replace") << "x" << Change([](Workspace& m) {
        SetlistState kept;
        kept.items = {SetlistItem::nonSong(QStringLiteral("Elsewhere"), QString(), false)};
        kept.name = QStringLiteral("Other");
        kept.changed = true;
        m.replaceSetlist(kept, QStringLiteral("Source Switch"));
    }) << "Source Switch";
}

void TestSetlistHistory::eachChangeUndoneAndRedone() {
    QFETCH(QString, start);
    QFETCH(Change, change);
    QFETCH(QString, label);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    if (!start.isEmpty()) m.loadSetlist(start);
    // Loading a setlist is a step of its own; without this the count after the change would be 2
    // for the rows that start from "x".
    m.clearHistory();

    const Seen before = Seen::of(m);
    change(m);
    const Seen changed = Seen::of(m);
    QCOMPARE(m.history().undoCount(), 1);
    // The full state is kept as well as the visible one, so that redo is also held to what Seen
    // leaves out.
    const SetlistState after = m.setlistState();
    QCOMPARE(m.history().undoLabel(), label);
    QVERIFY(!m.history().canRedo());

    QVERIFY(m.undo());
    const Seen undone = Seen::of(m);
    QCOMPARE(m.history().redoLabel(), label);
    QVERIFY(!m.history().canUndo());
    // Guards the table itself: a change with no visible effect would otherwise pass every
    // comparison.
    QVERIFY(undone != changed);
    // In the excepted row the change first moves a song and clears the history, so undo returns to
    // the moved rows and not to the state taken before the move.
    if (QByteArray(QTest::currentDataTag()) != "load over changes") QCOMPARE(undone, before);

    QVERIFY(m.redo());
    QCOMPARE(Seen::of(m), changed);
    QCOMPARE(m.setlistState(), after);
    // Undoing a second time shows that redo left the step usable. The undo after it finds nothing,
    // returns false and has to leave the setlist as it is.
    QVERIFY(m.undo());
    QCOMPARE(Seen::of(m), undone);
    QVERIFY(!m.undo());
    QCOMPARE(Seen::of(m), undone);
}

void TestSetlistHistory::changesThatChangeNothingMakeNoStep_data() {
    QTest::addColumn<Change>("change");

    QTest::newRow("add with nothing selected")
        << Change([](Workspace& m) { m.addSelectedToList(); });
    QTest::newRow("delete with nothing selected")
        << Change([](Workspace& m) { m.removeSelectedFromList(); });
    QTest::newRow("drop onto its own gap") << Change([](Workspace& m) { m.moveItem(2, 2); });
    // Gap 2 lies above row 2 and gap 3 below it, so dropping the row on either leaves the order as
    // it was.
    QTest::newRow("drop onto the gap below") << Change([](Workspace& m) { m.moveItem(2, 3); });
    // The stored comment ends in a line feed, so the typed text needs one too to count as the
    // same.
    QTest::newRow("edit to the same texts") << Change([](Workspace& m) {
        m.updateEntry(1, QStringLiteral("Set 1"), QStringLiteral("lights down\n"));
    });
    // Row 0 is a song, whose title comes from the library's record, so the edit has to be ignored.
    QTest::newRow("edit a song row")
        << Change([](Workspace& m) { m.updateEntry(0, QStringLiteral("Other"), QString()); });
    QTest::newRow("empty divider title")
        << Change([](Workspace& m) { m.addNonSong(0, QString(), QStringLiteral("x"), true); });
    QTest::newRow("load an unknown name")
        << Change([](Workspace& m) { m.loadSetlist(QStringLiteral("nope")); });
    QTest::newRow("no start time again")
        << Change([](Workspace& m) { m.setStartTime(std::nullopt); });
}

void TestSetlistHistory::changesThatChangeNothingMakeNoStep() {
    QFETCH(Change, change);

    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("x"));
    m.clearHistory();
    int notified = 0;
    // Connected after the load, so that the signals of the load are not counted and the expected
    // number is 0.
    QObject::connect(&m, &Workspace::setlistChanged, [&notified] { ++notified; });

    change(m);

    QCOMPARE(m.getSetlistTitle(), QStringLiteral("x"));
    QVERIFY(!m.history().canUndo());
    QCOMPARE(notified, 0);
}

void TestSetlistHistory::markFollowsTheSavedState() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    int notified = 0;
    QObject::connect(&m, &Workspace::setlistChanged, [&notified] { ++notified; });

    // The steps of this test are Load, Add Song and Add Instruction. Their order matters below,
    // where undo and redo walk across the saved state in both directions.
    m.loadSetlist(QStringLiteral("Gig"));
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));
    m.selectSong(rowOf(m, QStringLiteral("Angie")));
    m.addSelectedToList();
    // The bullet after the name is the mark for unsaved changes.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));

    // Back to what the file holds: no mark; forward again: the mark is back.
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));
    m.redo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));

    // Saved here: the file now holds the added song, so undoing takes the setlist away from it.
    m.addNonSong(0, QStringLiteral("Hello"), QString(), false);
    // Saving returns 0 on success and makes no step: the next undo takes back the instruction, not
    // the save.
    QCOMPARE(m.saveSetlist(), 0);
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));
    m.redo();
    m.redo();
    // The mark depends on whether the state equals the saved one, not on how many steps were
    // taken, so two undos and two redos end unmarked.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));

    // Undoing the Load brings back the new setlist as it was before it, unmarked.
    m.undo();
    // Three undos are enough to empty the history: the instruction, the added song, then the Load.
    m.undo();
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("<New Setlist>"));
    QVERIFY(m.setlistRows().isEmpty());
    QVERIFY(!m.history().canUndo());
    // Twelve loads, edits, undos and redos have run by now. The bound is a floor, so signals sent
    // on other occasions do not break the test.
    QVERIFY(notified >= 9);
}

void TestSetlistHistory::startTimeTravelsWithTheSetlist() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("Gig"));
    // Start times are minutes after midnight: 20 * 60 = 1200 is 20:00, and 21 * 60 + 15 = 1275 is
    // 21:15.
    m.setStartTime(20 * 60);
    QCOMPARE(m.saveSetlist(), 0);
    m.setStartTime(21 * 60 + 15);
    // The rows are as saved; the start alone differs from the file, and that is enough for the
    // mark.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));
    m.clearSetlist();
    QVERIFY(!m.setlistStart());

    // Undo brings each start back with its rows, and the saved start clears the mark.
    QVERIFY(m.undo());
    QCOMPARE(m.setlistStart(), std::optional<int>(21 * 60 + 15));
    QVERIFY(m.setlistEnd().has_value());
    QVERIFY(m.undo());
    QCOMPARE(m.setlistStart(), std::optional<int>(20 * 60));
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));
    QVERIFY(m.undo());
    QVERIFY(!m.setlistStart());
    // The setlist was loaded in this state, yet it is marked now: the file has since been saved
    // with the 20:00 start, which this state lacks.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig \u2022"));
}

void TestSetlistHistory::saveAsNamesTheStatesBeforeIt() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("Gig"));
    m.clearSetlist();
    m.selectSong(rowOf(m, QStringLiteral("Blue")));
    m.addSelectedToList();
    m.selectSong(rowOf(m, QStringLiteral("Creep")));
    m.addSelectedToList();
    // Clear lets go of the name "Gig", so the songs added after it belong to a new setlist without
    // a file. Saving it as "Late" names the states back to the Clear, but not the ones before.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("<New Setlist> \u2022"));

    QCOMPARE(m.saveSetlist(QStringLiteral("Late")), 0);
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late"));

    // The new setlist became "Late"; undoing within it keeps that name, with the mark.
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late \u2022"));
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late \u2022"));
    QVERIFY(m.setlistRows().isEmpty());
    // Before the Clear it was Gig, and Gig's file has not changed.
    m.undo();
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Gig"));
    m.redo();
    m.redo();
    m.redo();
    // The three redos repeat the Clear and both additions and so arrive at the state that was
    // saved, hence no mark.
    QCOMPARE(m.getSetlistTitle(), QStringLiteral("Late"));
    QCOMPARE(m.setlistTableTitles(), (QStringList{"Blue", "Creep"}));
}

void TestSetlistHistory::newChangeDropsRedo() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("x"));
    m.moveItem(0, 7);
    m.undo();
    QVERIFY(m.history().canRedo());

    m.addNonSong(0, QStringLiteral("Intro"), QString(), true);

    QVERIFY(!m.history().canRedo());
    // With nothing to redo the label is empty.
    QCOMPARE(m.history().redoLabel(), QString());
    QCOMPARE(m.history().undoLabel(), QStringLiteral("Add Divider"));
}

void TestSetlistHistory::keepsAtLeastAHundredSteps() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    // Taken from the history's own depth, so the test still fits if that number grows. With a
    // depth of 100 it makes 120 steps.
    const int steps = m.history().depth() + 20;
    QVERIFY(m.history().depth() >= 100);
    for (int i = 0; i < steps; ++i) {
        m.addNonSong(0, QString::number(i), QString(), false);
    }
    QCOMPARE(m.history().undoCount(), m.history().depth());

    // Runs until undo returns false, which is when the oldest step still kept has been taken back.
    while (m.undo()) {
    }

    // The oldest steps are gone: the 20 first entries stay.
    QCOMPARE(m.setlistRows().size(), 20);
    // Each entry went in at row 0, so the newest stood on top. Undo removed the entries from the
    // highest number down to "20", leaving "19" first and "0" last.
    QCOMPARE(m.setlistRows().first().item->title, QStringLiteral("19"));
    QCOMPARE(m.history().redoCount(), m.history().depth());
}

void TestSetlistHistory::undoKeepsUsedMarksAndFigures() {
    WorkspaceFixture ws;
    ws.data.settings.timeBetween = 30;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("x"));
    // Creep stands in "x" only in its last row, so deleting that row has to clear its used mark.
    // Angie, deleted with it from row 0, is still there at row 4.
    m.selectSetlistRow(7 - 1);  // Creep
    m.selectSetlistRow(0);
    m.removeSelectedFromList();
    QVERIFY(!m.songRows()[rowOf(m, QStringLiteral("Creep"))].used);

    m.undo();

    QVERIFY(m.songRows()[rowOf(m, QStringLiteral("Creep"))].used);
    QCOMPARE(m.songCount(), 4);
    // The songs last 270 + 200 + 270 + 180 = 920, with Angie counted twice; four times 30 around
    // them makes a running time of 1040.
    QCOMPARE(m.songTime(), qint64(270 + 200 + 270 + 180));
    QCOMPARE(m.runningTime(), m.songTime() + 4 * 30);
    QCOMPARE(m.setlistRows()[0].number, std::optional<int>(1));
    // Both deleted rows were selected when they went. Undo brings the rows back without that
    // selection.
    for (const TableRow& row : m.setlistRows()) QVERIFY(!row.selected);
}

void TestSetlistHistory::recordsRelinkedOnce() {
    SetlistHistory history;
    const SetlistItemPtr a =
        SetlistItem::song(QStringLiteral("a.cho"), QStringLiteral("A"), {}, {}, 0, 0, 0);
    const SetlistItemPtr b =
        SetlistItem::song(QStringLiteral("b.cho"), QStringLiteral("B"), {}, {}, 0, 0, 0);
    history.record(QStringLiteral("one"), SetlistState{{a}, {}, false},
                   SetlistState{{a, b}, {}, true});
    // This step begins with the state the first one ended in, which is what lets the history hold
    // that list once for both.
    history.record(QStringLiteral("two"), SetlistState{{a, b}, {}, true},
                   SetlistState{{b}, {}, true});

    int calls = 0;
    // Each record is replaced by a copy, as a and b are shared by several lists. Relinking a list
    // twice would show up as "B new new".
    history.relinkItems([&calls](QList<SetlistItemPtr>& items) {
        ++calls;
        for (SetlistItemPtr& item : items) {
            auto fresh = std::make_shared<SetlistItem>(*item);
            fresh->title += QStringLiteral(" new");
            item = fresh;
        }
    });

    // The list between the two steps is shared, so it is relinked once: three lists, not four.
    QCOMPARE(calls, 3);
    // Each undo hands back the state before its step: first the list of a and b, then the list of
    // a alone. The results are used unchecked, so both steps have to be there.
    const SetlistState before = *history.undo();
    const SetlistState first = *history.undo();
    QCOMPARE(before.items.size(), 2);
    QCOMPARE(before.items[1]->title, QStringLiteral("B new"));
    QCOMPARE(first.items[0]->title, QStringLiteral("A new"));
}

// After the folder is read again, undone steps bring back the new library's records; a song
// whose file has gone comes back as its setlist line.
void TestSetlistHistory::historyFollowsAReload() {
    WorkspaceFixture ws;
    ws.loadLibrary();
    Workspace& m = ws.manager;
    m.showAllSongs();
    m.loadSetlist(QStringLiteral("x"));  // Angie, Set 1, Blue, Tune, Angie, Encore, Creep
    m.selectSetlistRow(6);
    m.removeSelectedFromList();
    // Creep went first, from the end, so Blue is still at row 2. Undo later brings them back in
    // the opposite order, Blue before Creep.
    m.selectSetlistRow(2);
    m.removeSelectedFromList();

    // Blue's file goes while steps in the history still contain the song, so one undone row has no
    // record to link to.
    QVERIFY(QFile::remove(ws.folder.filePath(QStringLiteral("blue.cho"))));
    ws.reload();
    m.showAllSongs();
    // The kept steps still point to the records of the first reading. This exchanges them for the
    // new ones, as the pointer comparisons below demand.
    m.relinkHistory();

    QVERIFY(m.undo());
    const QList<SetlistItemPtr> songs = ws.data.getAllSongs()->items;  // Angie, Creep, Dust
    // Compares pointers, not titles: both Angie rows have to be the one record the library holds
    // now.
    QCOMPARE(m.setlistRows()[0].item, songs[0]);
    QCOMPARE(m.setlistRows()[4].item, songs[0]);
    const SetlistItem& blue = *m.setlistRows()[2].item;
    QVERIFY(blue.isInstruction);
    QVERIFY(blue.bareLine);
    // The line takes its text from the file name blue.cho without the extension, not from the
    // song's title "Blue".
    QCOMPARE(blue.title, QStringLiteral("blue"));
    QVERIFY(m.undo());
    QCOMPARE(m.setlistRows()[6].item, songs[1]);
    QVERIFY(m.songRows()[rowOf(m, QStringLiteral("Creep"))].used);
    QVERIFY(m.redo());
    QVERIFY(!m.songRows()[rowOf(m, QStringLiteral("Creep"))].used);
}

void TestSetlistHistory::historyGoesWithItsLibrary_data() {
    QTest::addColumn<bool>("shown");  // "A" is the source shown while it is edited
    QTest::addColumn<SourceEdit>("edit");
    QTest::addColumn<QString>("keptUnder");  // where A's steps are afterwards; "" gone

    const QString a = QStringLiteral("A");
    // The old source is deleted before its name is used again, so the new "A" has to start without
    // steps although the name matches.
    const auto removed = [a](Session& d, const QString& other) {
        d.deleteSource(a);
        d.settings.sources.append(SourceEntry{a, other});
    };
    const auto otherFolder = [a](Session& d, const QString& other) {
        // Edit and "Add new" under a taken name alike.
        d.updateSource(a, SourceEntry{a, other});
    };
    // The folder stays the same under the new name, so the steps move to "Old A". The "A" added
    // afterwards is another library and gets none.
    const auto renamed = [a](Session& d, const QString& other) {
        d.updateSource(a, SourceEntry{QStringLiteral("Old A"), d.sourcePath(a)});
        d.settings.sources.append(SourceEntry{a, other});
    };
    // A rename alone would carry the steps along, but the new folder makes it another library, so
    // they go.
    const auto renamedElsewhere = [a](Session& d, const QString& other) {
        d.updateSource(a, SourceEntry{QStringLiteral("Old A"), other});
    };
    QTest::newRow("removed, the name taken again") << false << SourceEdit(removed) << "";
    QTest::newRow("another folder") << false << SourceEdit(otherFolder) << "";
    QTest::newRow("renamed, the name taken again") << false << SourceEdit(renamed) << "Old A";
    QTest::newRow("renamed with another folder") << false << SourceEdit(renamedElsewhere) << "";
    QTest::newRow("shown: another folder") << true << SourceEdit(otherFolder) << "";
    QTest::newRow("shown: a folder chosen for it")
        << true
        << SourceEdit([](Session& d, const QString& other) { d.setCurrentSourceFolder(other); })
        << "";
    // The session is told the new current name as well, since this source is the one on show.
    QTest::newRow("shown: renamed") << true << SourceEdit([a](Session& d, const QString&) {
        d.updateSource(a, SourceEntry{QStringLiteral("Old A"), d.sourcePath(a)});
        d.settings.currentSource = QStringLiteral("Old A");
    }) << "Old A";
}

// A source name may come to stand for another library; steps kept for the name relink by file
// name, so they would put the old library's songs into the new one's setlist.
void TestSetlistHistory::historyGoesWithItsLibrary() {
    QFETCH(bool, shown);
    QFETCH(SourceEdit, edit);
    QFETCH(QString, keptUnder);
    WorkspaceFixture ws;
    writeLibrary(ws.folder);
    TempFolder b;
    TempFolder other;
    writeLibrary(b);
    // All three folders hold the same file names. Steps wrongly kept would find matching songs
    // there and relink without complaint, which is the case to catch.
    writeLibrary(other);
    Session& d = ws.data;
    Workspace& m = ws.manager;
    d.settings.sources = {SourceEntry{QStringLiteral("A"), ws.folder.path()},
                          SourceEntry{QStringLiteral("B"), b.path()}};
    // Switches sources in the order used throughout: read the library, show its songs, then
    // exchange the history of the source left for that of the one entered. The empty state stands
    // for a source with no setlist kept.
    const auto enter = [&](const QString& left, const QString& name) {
        QCOMPARE(d.loadSource(name), 0);
        m.showAllSongs();
        m.enterSource(left, name, SetlistState{});
    };
    QCOMPARE(d.loadSource(QStringLiteral("A")), 0);
    m.showAllSongs();
    m.selectSong(rowOf(m, QStringLiteral("Creep")));
    m.addSelectedToList();
    QVERIFY(m.history().canUndo());

    if (shown) {
        edit(d, other.path());
        // The shown source's history is in use, so the edit has to act on it at once, without a
        // switch. Here keptUnder matters only as empty or not.
        QCOMPARE(m.history().canUndo(), !keptUnder.isEmpty());
        return;
    }
    enter(QStringLiteral("A"), QStringLiteral("B"));
    edit(d, other.path());
    QString left = QStringLiteral("B");
    // Visits each name that exists after the edit. With "renamed, the name taken again" that is
    // both: "A" has to come up empty and "Old A" has to offer the step.
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("Old A")}) {
        if (!d.sourceExists(name)) continue;
        enter(left, name);
        left = name;
        if (name == keptUnder) {
            QCOMPARE(m.history().undoLabel(), QStringLiteral("Add Song"));
        } else {
            // A dropped history leaves nothing to undo, and the failed undo must not put the old
            // Creep into this setlist.
            QVERIFY(!m.undo());
            QVERIFY(m.setlistRows().isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(TestSetlistHistory)
#include "tst_setlist_history.moc"
