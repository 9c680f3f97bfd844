// The main window over a small library: presses with every modifier on both tables, adding and
// removing by mouse, keys and context menus, the commands' dialogs, the summary line and the
// geometry kept on close.

#include "main_screen/main_screen.h"
#include "session/session.h"
#include "setlists/clock_times.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"
#include "workspace/workspace_set_up.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <list>
#include <memory>

using Rows = QList<int>;

namespace {

// Songs sorted by title: 0 Alpha 3:00, 1 Bravo 4:00, 2 Charlie 2:30, 3 Delta 5:00, 4 Echo 1:00,
// 5 Foxtrot 2:00. Alpha and Bravo are in the book "Ballads". The stored setlist "Gig" reads:
// 0 Alpha, 1 divider "Set 1", 2 Bravo, 3 instruction "Tune", 4 Charlie, 5 Delta.
void writeLibrary(const TempFolder& folder) {
    // Writes one song with a fixed artist and one chord line. The extra text goes in front of the
    // chord line, so it has to end with its own newline, as "{book: Ballads}\n" does.
    const auto song = [&folder](const char* file, const char* title, const char* duration,
                                const char* extra = "") {
        folder.write(QString::fromLatin1(file),
                     QStringLiteral("{title: %1}\n{artist: Someone}\n{duration: %2}\n%3[G]La\n")
                         .arg(QString::fromLatin1(title), QString::fromLatin1(duration),
                              QString::fromLatin1(extra))
                         .toUtf8());
    };
    song("alpha.cho", "Alpha", "3:00", "{book: Ballads}\n");
    song("bravo.cho", "Bravo", "4:00", "{book: Ballads}\n");
    song("charlie.cho", "Charlie", "2:30");
    song("delta.cho", "Delta", "5:00");
    song("echo.cho", "Echo", "1:00");
    song("foxtrot.cho", "Foxtrot", "2:00");
    // Echo and Foxtrot are left out on purpose for the tests: adding either of them gives a row
    // that the stored setlist did not have.
    folder.write(QStringLiteral("Setlists/Gig.txt"),
                 "alpha\n--- Set 1 ---\nbravo\n- Tune -\ncharlie\ndelta\n");
}

// The result is in ascending row order whatever order the rows were selected in, so expected lists
// have to be written in ascending order too.
Rows selectedRows(const QList<TableRow>& rows) {
    Rows selected;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].selected) selected << i;
    }
    return selected;
}

}  // namespace

// Tests act on the real page with synthetic mouse and key events, then read the outcome from the
// workspace, the page's labels and the fake platform. A UiScript has to be filled before the press
// that opens a menu or dialog: the answer is given while the press is being handled, and
// finished() is checked right after it without waiting. Song rows and setlist rows are numbered as
// laid out in writeLibrary().
class TestMainScreen : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // Builds the screen over the library and waits until the start-up load has filled it.
    void start() {
        makeManagersOverFolder();
        QVERIFY(openWindow());
    }

    // A name other than "songs" yields the setlist's table, so the data rows need exactly that
    // spelling to reach the song table.
    SongTable* table(const QString& name) const {
        return name == QLatin1String("songs") ? page->songTable() : page->setlistTable();
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so
    // changes to files, selection or settings do not carry over. prepare() comes first because the
    // library is written into its folder.
    void init() {
        prepare();
        writeLibrary(*folder);
    }

    void cleanup() { reset(); }

    // Builds the page by hand and not through start(), which would return with the load already
    // done. That leaves a gap between construction and show() in which the empty state can be
    // checked.
    void firstFrameAndStartupLoad() {
        makeManagersOverFolder();
        page = std::make_unique<MainScreen>(*workspace, *session, platform->services());
        // Before the first frame nothing is loaded yet.
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QCOMPARE(page->listSelector()->text(), QStringLiteral("All Songs"));
        QCOMPARE(page->listSelector()->icon().name(), QStringLiteral("inventory"));
        QCOMPARE(page->summaryLabel()->text(), QStringLiteral("0 songs; running time: 0:00"));
        // Closing is held back from construction on, so that the page can store its geometry
        // first; geometryOnClose() checks that the hold is released.
        QVERIFY(platform->window.preventClose);

        // The spy has to exist before show(), since showing the page starts the load it waits for.
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        page->show();
        QVERIFY(loaded.wait());
        QCOMPARE(titles(workspace->songRows()),
                 QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}));
        QCOMPARE(page->songTable()->model()->rowCount(), 6);
        // RETURN, DEL and Escape are handled by the page, so it needs the focus without a click
        // first.
        QVERIFY(page->hasFocus());
    }

    // Files that cannot be read are left out of the library; a passing status line counts them
    // and its Details link opens a box naming each one.
    void unreadableFilesReported_data() {
        // Files in this column have to be listed in the order they are read, because the test
        // compares them one by one with the lines of the details box.
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("songs");
        QTest::newRow("one song") << QStringList{"charlie.cho"} << "1 file could not be read"
                                  << QStringList{"Alpha", "Bravo", "Delta", "Echo", "Foxtrot"};
        // The setlist adds to the count of unreadable files but takes no song away, so five songs
        // remain although two files are reported.
        QTest::newRow("a song and the setlist")
            << QStringList{"echo.cho", "Setlists/Gig.txt"} << "2 files could not be read"
            << QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Foxtrot"};
    }

    void unreadableFilesReported() {
        QFETCH(QStringList, blocked);
        QFETCH(QString, status);
        QFETCH(QStringList, songs);
        // A list builds each guard in place and does not move it later. As a local it is destroyed
        // on return, also after a failed check or a skip, and so before cleanup() resets the
        // fixture.
        std::list<UnreadablePath> unreadable;  // put back before the folder goes
        for (const QString& name : blocked) {
            if (!unreadable.emplace_back(folder->filePath(name)).blocked())
                QSKIP("this system offers no way to keep this user from reading a file");
        }
        // The files have to be blocked before this call, since it is the start-up load that finds
        // them unreadable.
        start();
        QCOMPARE(titles(workspace->songRows()), songs);
        QCOMPARE(page->songTable()->model()->rowCount(), songs.size());
        auto* text = page->findChild<QLabel*>(QStringLiteral("statusText"));
        auto* link = page->findChild<QLabel*>(QStringLiteral("skippedDetailsLink"));
        QVERIFY(text && link);
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), status);
        QVERIFY(link->isVisible());

        QStringList listed;
        UiScript script;
        script.expect(QStringLiteral("skippedFilesDialog"), [&listed](QWidget* dialog) {
            // The text is copied out while the dialog exists and compared once it is gone.
            // Splitting at newlines makes a trailing newline show up as one entry too many in the
            // size check.
            listed = dialog->findChild<QPlainTextEdit*>()->toPlainText().split(u'\n');
        });
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        QVERIFY(script.finished());
        QCOMPARE(listed.size(), blocked.size());
        for (qsizetype i = 0; i < blocked.size(); ++i) {
            // "<path>: <reason>", in the order the files were read: songs before setlists.
            const QString prefix = folder->filePath(blocked[i]) + QStringLiteral(": ");
            // The second condition asks for some text after the colon, so a path without a reason
            // fails.
            QVERIFY2(listed[i].startsWith(prefix) && listed[i].size() > prefix.size(),
                     qPrintable(listed[i]));
        }
    }

    // One press on a row of either table, from a known selection in both tables. The other
    // table starts with row 0 selected and anchored, so its fate is visible too.
    void press_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Rows>("selectedBefore");
        QTest::addColumn<int>("anchorBefore");
        QTest::addColumn<int>("row");
        QTest::addColumn<Rows>("selectedAfter");
        QTest::addColumn<int>("anchorAfter");
        QTest::addColumn<bool>("otherKept");  // other table's selection and anchor untouched
        QTest::addColumn<bool>("menuOpened");

        // On macOS Qt reports the Command key as ControlModifier and the Control key as
        // MetaModifier. The names here follow the keys on the keyboard, not the Qt constants.
        const int command = Qt::ControlModifier;
        const int control = Qt::MetaModifier;
        const int shift = Qt::ShiftModifier;
        for (const QString& name : {QStringLiteral("songs"), QStringLiteral("setlist")}) {
            // Starts a data row and fills its first column with the table's name; the calls below
            // stream the remaining columns. Each case is therefore run on both tables under its
            // own name, such as "songs: command adds".
            const auto row = [&name](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", qPrintable(name), what) << name;
            };
            row("plain on unselected")
                << 0 << Rows{1, 3} << 1 << 2 << Rows{2} << 2 << false << false;
            // Pressing a row that is already selected must not drop the others, or several rows
            // could not be dragged or double-clicked together. addSelected() relies on this. The
            // anchor stays at 1 although row 3 was pressed.
            row("plain on selected keeps several")
                << 0 << Rows{1, 3, 4} << 1 << 3 << Rows{1, 3, 4} << 1 << false << false;
            row("command adds") << command << Rows{1} << 1 << 3 << Rows{1, 3} << 3 << false
                                << false;
            // The row taken out of the selection was the anchor, so no anchor remains (-1), even
            // though row 1 is still selected.
            row("command removes")
                << command << Rows{1, 3} << 3 << 3 << Rows{1} << -1 << false << false;
            // With no anchor there is no range to span, so Shift acts like a plain press: row 2 is
            // selected and becomes the anchor.
            row("shift without anchor")
                << shift << Rows{} << -1 << 2 << Rows{2} << 2 << false << false;
            // The row is selected already and there is no anchor, so nothing changes. The anchor
            // stays at -1 and the other table keeps its selection.
            row("shift without anchor on selected")
                << shift << Rows{2} << -1 << 2 << Rows{2} << -1 << true << false;
            row("shift range down")
                << shift << Rows{2} << 2 << 5 << Rows{2, 3, 4, 5} << 2 << false << false;
            // The range is drawn anew from the anchor and does not add to the old one: with the
            // anchor at 2, a press on row 0 turns 2 to 5 into 0 to 2. The anchor stays at 2 as the
            // pivot for the next Shift press.
            row("shift range up") << shift << Rows{2, 3, 4, 5} << 2 << 0 << Rows{0, 1, 2} << 2
                                  << false << false;
            // The menu press selects row 3 alone but leaves the anchor at 1, so the anchor may
            // point at a row that is no longer selected. The other table is left as it was.
            row("control on unselected")
                << control << Rows{1} << 1 << 3 << Rows{3} << 1 << true << true;
            row("control on selected")
                << control << Rows{1, 3} << 1 << 3 << Rows{1, 3} << 1 << true << true;
            // Shift with Command, like Option alone below, is no selection gesture: neither table
            // changes and no menu opens.
            row("shift and command")
                << (shift | command) << Rows{1} << 1 << 3 << Rows{1} << 1 << true << false;
            row("option alone") << int(Qt::AltModifier) << Rows{1} << 1 << 3 << Rows{1} << 1 << true
                                << false;
        }
    }

    void press() {
        QFETCH(QString, tableName);
        QFETCH(int, modifiers);
        QFETCH(Rows, selectedBefore);
        QFETCH(int, anchorBefore);
        QFETCH(int, row);
        QFETCH(Rows, selectedAfter);
        QFETCH(int, anchorAfter);
        QFETCH(bool, otherKept);
        QFETCH(bool, menuOpened);

        start();
        page->loadSetlist(QStringLiteral("Gig"));
        const bool songs = tableName == QLatin1String("songs");
        // These are bound before the press and read after it, so they have to refer to the
        // workspace's own lists; a copy would still show the old selection.
        const QList<TableRow>& own = songs ? workspace->songRows() : workspace->setlistRows();
        const QList<TableRow>& other = songs ? workspace->setlistRows() : workspace->songRows();
        const auto ownAnchor = [&] {
            return songs ? workspace->songAnchor() : workspace->setlistAnchor();
        };
        const auto otherAnchor = [&] {
            return songs ? workspace->setlistAnchor() : workspace->songAnchor();
        };
        for (int i : selectedBefore)
            songs ? workspace->selectSong(i) : workspace->selectSetlistRow(i);
        songs ? workspace->selectSetlistRow(0) : workspace->selectSong(0);
        // The anchors are set directly and after the selection, because the data needs pairs that
        // differ from what selecting leaves, such as row 2 selected with no anchor.
        WorkspaceSetUp::setSongAnchor(*workspace, songs ? anchorBefore : 0);
        WorkspaceSetUp::setSetlistAnchor(*workspace, songs ? 0 : anchorBefore);
        page->redraw();

        // Nothing is expected here; the script serves to record in seen whatever opens.
        UiScript script;
        pressRow(table(tableName), row, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(selectedRows(own), selectedAfter);
        QCOMPARE(ownAnchor(), anchorAfter);
        // The other table began with row 0 selected and anchored. It either keeps both or loses
        // both, so a half-cleared state fails one of these two checks.
        QCOMPARE(selectedRows(other), otherKept ? Rows{0} : Rows{});
        QCOMPARE(otherAnchor(), otherKept ? 0 : -1);
        const QString menu =
            songs ? QStringLiteral("sourceContextMenu") : QStringLiteral("setlistContextMenu");
        // Comparing the whole list catches a menu that fails to open as well as one that opens
        // when it should not.
        QCOMPARE(script.seen, menuOpened ? QStringList{menu} : QStringList{});
    }

    // A secondary click selects the row unless it is selected already; "Delete" then removes
    // every selected row.
    void rightClickDelete_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("remaining");
        // Rows 1 and 2 are selected beforehand. Row 4 is outside that selection, so the click
        // replaces it and Charlie alone is deleted.
        QTest::newRow("unselected row alone")
            << 4 << QStringList{"Alpha", "Set 1", "Bravo", "Tune", "Delta"};
        // Row 2 is part of the selection, so both rows go: the divider "Set 1" and Bravo.
        QTest::newRow("selected row keeps the selection")
            << 2 << QStringList{"Alpha", "Tune", "Charlie", "Delta"};
    }

    void rightClickDelete() {
        QFETCH(int, row);
        QFETCH(QStringList, remaining);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        pressRow(page->setlistTable(), 1);
        pressRow(page->setlistTable(), 2, Qt::ShiftModifier);

        UiScript script;
        script.expect(QStringLiteral("setlistContextMenu"),
                      [](QWidget* menu) { chooseMenuEntry(qobject_cast<QMenu*>(menu), "Delete"); });
        pressRow(page->setlistTable(), row, Qt::NoModifier, Qt::RightButton);
        QVERIFY(script.finished());
        QCOMPARE(titles(workspace->setlistRows()), remaining);
        // Row numbers shift when rows are removed, so the old anchor would point at some other
        // row; it is dropped.
        QCOMPARE(workspace->setlistAnchor(), -1);
    }

    void contextMenuEntries_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("labels");
        // Undo and Redo lead every setlist menu; the Load of "Gig" is what there is to undo.
        const QStringList withoutEdit{"Undo Load",
                                      "Redo",
                                      "-",
                                      "Delete",
                                      "-",
                                      "Add Divider...",
                                      "Add Instruction...",
                                      "-",
                                      "Set Start Time...",
                                      "Gig Pack..."};
        const QStringList withEdit{"Undo Load",
                                   "Redo",
                                   "-",
                                   "Delete",
                                   "-",
                                   "Edit...",
                                   "Add Divider...",
                                   "Add Instruction...",
                                   "-",
                                   "Set Start Time...",
                                   "Gig Pack..."};
        // Songs and dividers have settings for the gig; instructions have none.
        QStringList songEntries = withoutEdit;
        // The entry goes directly in front of "Add Divider...". For a song that is right after the
        // separator, for a divider right after "Edit...".
        songEntries.insert(songEntries.indexOf("Add Divider..."), "Gig Settings...");
        QStringList dividerEntries = withEdit;
        dividerEntries.insert(dividerEntries.indexOf("Add Divider..."), "Gig Settings...");
        QTest::newRow("song table") << "songs" << 2 << QStringList{"Add to list"};
        QTest::newRow("setlist song") << "setlist" << 0 << songEntries;
        QTest::newRow("setlist divider") << "setlist" << 1 << dividerEntries;
        // An instruction can be edited but has no "Gig Settings..." entry, so it gets the plain
        // list with "Edit...".
        QTest::newRow("setlist instruction") << "setlist" << 3 << withEdit;
    }

    void contextMenuEntries() {
        QFETCH(QString, tableName);
        QFETCH(int, row);
        QFETCH(QStringList, labels);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        QStringList shown;
        UiScript script;
        script.expect(tableName == "songs" ? "sourceContextMenu" : "setlistContextMenu",
                      [&shown](QWidget* menu) {
                          shown = menuLabels(qobject_cast<QMenu*>(menu));
                          // Closes the menu without choosing, since only its labels are wanted.
                          menu->close();
                      });
        // Opens the menu with Control and a press, the macOS way, while rightClickDelete() uses
        // the right button; both lead to the same menus.
        pressRow(table(tableName), row, Qt::MetaModifier);
        QVERIFY(script.finished());
        QCOMPARE(shown, labels);
    }

    // Rows 1, 3 and 4 selected, then a plain press on row 3: every way of adding appends the
    // three songs in song-table order.
    void addSelected_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("RETURN") << "return";
        QTest::newRow("double click") << "doubleclick";
        QTest::newRow("context menu") << "menu";
    }

    void addSelected() {
        QFETCH(QString, how);
        start();
        SongTable* songs = page->songTable();
        // The rows are picked in the order 4, 1, 3, so the expected Bravo, Delta, Echo can only
        // come from the table's order and not from the order of the presses.
        pressRow(songs, 4);
        pressRow(songs, 1, Qt::ControlModifier);
        pressRow(songs, 3, Qt::ControlModifier);
        // A plain press on a row that is already selected; the check below makes sure that all
        // three rows are still selected before anything is added.
        pressRow(songs, 3);
        QCOMPARE(selectedRows(workspace->songRows()), Rows({1, 3, 4}));

        UiScript script;
        if (how == "return") {
            QTest::keyClick(page.get(), Qt::Key_Return);
        } else if (how == "doubleclick") {
            doubleClickRow(songs, 3);
        } else {
            script.expect("sourceContextMenu", [](QWidget* menu) {
                chooseMenuEntry(qobject_cast<QMenu*>(menu), "Add to list");
            });
            pressRow(songs, 3, Qt::NoModifier, Qt::RightButton);
        }
        QVERIFY(script.finished());
        QCOMPARE(titles(workspace->setlistRows()), QStringList({"Bravo", "Delta", "Echo"}));
        QCOMPARE(page->setlistTable()->model()->rowCount(), 3);
        QCOMPARE(page->titleLabel()->text(), workspace->getSetlistTitle());
    }

    // Keys on a setlist with rows 2 and 4 selected and a song-table selection.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("setlistLength");
        QTest::addColumn<bool>("selectionsCleared");
        // Rows 2 and 4 are selected, so removing them takes the setlist from six rows to four. In
        // the rows below, 6 means that nothing was added or removed.
        QTest::newRow("forward delete removes") << int(Qt::Key_Delete) << 0 << false << 4 << false;
        QTest::newRow("delete with command removes too")
            << int(Qt::Key_Delete) << int(Qt::ControlModifier) << false << 4 << false;
        QTest::newRow("held delete does nothing") << int(Qt::Key_Delete) << 0 << true << 6 << false;
        QTest::newRow("backspace does nothing")
            << int(Qt::Key_Backspace) << 0 << false << 6 << false;
        // Qt has separate codes for the keypad's Enter (Key_Enter) and the main Return key
        // (Key_Return); just the latter adds songs.
        QTest::newRow("keypad enter does nothing")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 6 << false;
        QTest::newRow("RETURN adds the selected song")
            << int(Qt::Key_Return) << 0 << false << 7 << false;
        QTest::newRow("held RETURN does nothing") << int(Qt::Key_Return) << 0 << true << 6 << false;
        QTest::newRow("escape clears both") << int(Qt::Key_Escape) << 0 << false << 6 << true;
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(int, setlistLength);
        QFETCH(bool, selectionsCleared);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        workspace->selectSetlistRow(2);
        workspace->selectSetlistRow(4);
        WorkspaceSetUp::setSetlistAnchor(*workspace, 2);
        workspace->selectSong(5);
        WorkspaceSetUp::setSongAnchor(*workspace, 5);
        page->redraw();

        // The event is made by hand because QTest::keyClick() has no way to mark a press as
        // auto-repeat. sendEvent() delivers it before returning, so the outcome can be checked on
        // the next line.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                        autoRepeat);
        QApplication::sendEvent(page.get(), &event);

        QCOMPARE(workspace->setlistRows().size(), setlistLength);
        if (selectionsCleared) {
            QCOMPARE(selectedRows(workspace->setlistRows()), Rows{});
            QCOMPARE(selectedRows(workspace->songRows()), Rows{});
            QCOMPARE(workspace->songAnchor(), -1);
            QCOMPARE(workspace->setlistAnchor(), -1);
        }
    }

    void setlistDoubleClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList all{"Alpha", "Set 1", "Bravo", "Tune", "Charlie", "Delta"};
        // Row 4 is selected before the double click, yet Charlie stays in the expected list:
        // Option with a double click removes the row under the pointer and not the selection.
        QTest::newRow("option removes a song")
            << 2 << int(Qt::AltModifier)
            << QStringList{"Alpha", "Set 1", "Tune", "Charlie", "Delta"} << QStringList{};
        QTest::newRow("option removes a divider")
            << 1 << int(Qt::AltModifier)
            << QStringList{"Alpha", "Bravo", "Tune", "Charlie", "Delta"} << QStringList{};
        QTest::newRow("plain on a song does nothing") << 2 << 0 << all << QStringList{};
        // The script closes the editor without OK, so the rows stay as they were.
        QTest::newRow("plain on a divider opens its editor")
            << 1 << 0 << all << QStringList{"nonSongDialog"};
    }

    void setlistDoubleClick() {
        QFETCH(int, row);
        QFETCH(int, modifiers);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, dialogs);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        workspace->selectSetlistRow(4);
        UiScript script;  // closes whatever opens
        doubleClickRow(page->setlistTable(), row, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(titles(workspace->setlistRows()), remaining);
        QCOMPARE(script.seen, dialogs);
    }

    // The divider/instruction editor, opened from the context menu or by double-click.
    void nonSongEditor_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("entry");  // context menu entry; empty: double-click
        QTest::addColumn<QString>("typedTitle");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("initialTitle");
        QTest::addColumn<QStringList>("after");
        // The menu is opened on row 2, and the new divider takes index 2 and pushes Bravo down to
        // 3.
        QTest::newRow("add divider lands above the row")
            << 2 << "Add Divider..."
            << "Break"
            << "Add Divider"
            << "" << QStringList{"Alpha", "Set 1", "Break", "Bravo", "Tune", "Charlie", "Delta"};
        QTest::newRow("add instruction")
            << 0 << "Add Instruction..."
            << "Count in"
            << "Add Instruction"
            << "" << QStringList{"Count in", "Alpha", "Set 1", "Bravo", "Tune", "Charlie", "Delta"};
        // The test types comments in every case, so this also shows that comments without a title
        // are not enough to add a row.
        QTest::newRow("empty title adds nothing")
            << 2 << "Add Divider..."
            << ""
            << "Add Divider"
            << "" << QStringList{"Alpha", "Set 1", "Bravo", "Tune", "Charlie", "Delta"};
        QTest::newRow("edit divider")
            << 1 << "Edit..."
            << "Set A"
            << "Edit Divider"
            << "Set 1" << QStringList{"Alpha", "Set A", "Bravo", "Tune", "Charlie", "Delta"};
        // Editing differs from adding: an emptied title is accepted, and the row stays in place
        // with no text.
        QTest::newRow("edit instruction by double-click")
            << 3 << ""
            << ""
            << "Edit Instruction"
            << "Tune" << QStringList{"Alpha", "Set 1", "Bravo", "", "Charlie", "Delta"};
    }

    void nonSongEditor() {
        QFETCH(int, row);
        QFETCH(QString, entry);
        QFETCH(QString, typedTitle);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, initialTitle);
        QFETCH(QStringList, after);
        start();
        page->loadSetlist(QStringLiteral("Gig"));

        // Filled inside the dialog and compared after it has closed. A failing QCOMPARE in the
        // callback would return from the callback alone and leave the dialog unanswered.
        QString shownTitle;
        QString shownInitial;
        UiScript script;
        // With the menu the script has two steps, menu first and dialog second; a double click
        // leads straight to the dialog.
        if (!entry.isEmpty()) {
            script.expect("setlistContextMenu", [&entry](QWidget* menu) {
                chooseMenuEntry(qobject_cast<QMenu*>(menu), entry);
            });
        }
        script.expect("nonSongDialog", [&](QWidget* dialog) {
            shownTitle = dialog->windowTitle();
            auto* field = dialog->findChild<QLineEdit*>("titleField");
            shownInitial = field->text();
            field->setText(typedTitle);
            dialog->findChild<QPlainTextEdit*>("commentsField")->setPlainText("line 1\nline 2");
            clickButton(dialog, "okButton");
        });
        if (entry.isEmpty()) {
            doubleClickRow(page->setlistTable(), row);
        } else {
            pressRow(page->setlistTable(), row, Qt::NoModifier, Qt::RightButton);
        }
        QVERIFY(script.finished());
        QCOMPARE(shownTitle, dialogTitle);
        QCOMPARE(shownInitial, initialTitle);
        QCOMPARE(titles(workspace->setlistRows()), after);
        // The right click selected a row, but once the editor is done neither a selection nor an
        // anchor is left, whether or not a row was added.
        QCOMPARE(selectedRows(workspace->setlistRows()), Rows{});
        QCOMPARE(workspace->setlistAnchor(), -1);
    }

    // Save as on the loaded setlist "Gig" after a change.
    void saveAs_data() {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("overwriteAnswer");  // empty: the question must not come
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<QString>("writtenFile");  // empty: nothing written
        QTest::newRow("new name") << "Fresh"
                                  << ""
                                  << "Fresh"
                                  << "Setlists/Fresh.txt";
        // Refusing to overwrite cancels the whole save: the bullet stays and the file keeps its
        // bytes.
        QTest::newRow("existing name, Cancel") << "Gig"
                                               << "cancelButton"
                                               << "Gig \u2022"
                                               << "";
        QTest::newRow("existing name, OK") << "Gig"
                                           << "okButton"
                                           << "Gig"
                                           << "Setlists/Gig.txt";
        // The question depends on the exact name, so "gig" raises none although "Gig" is stored.
        // The title takes the new spelling.
        QTest::newRow("other case asks nothing") << "gig"
                                                 << ""
                                                 << "gig"
                                                 << "Setlists/gig.txt";
        // An empty field falls back to the name of the loaded setlist and saves over its file
        // without the overwrite question.
        QTest::newRow("empty name saves under the current one") << ""
                                                                << ""
                                                                << "Gig"
                                                                << "Setlists/Gig.txt";
    }

    void saveAs() {
        QFETCH(QString, typedName);
        QFETCH(QString, overwriteAnswer);
        QFETCH(QString, titleAfter);
        QFETCH(QString, writtenFile);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        const QByteArray before = folder->read("Setlists/Gig.txt");
        // Row 4 is Echo, which the stored setlist lacks. Finding "echo" in the written file later
        // proves that the changed list was saved and not the loaded one.
        pressRow(page->songTable(), 4);
        page->addSelectedToList();
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));

        QString offered;
        QString question;
        UiScript script;
        script.expect("saveSetlistDialog", [&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("setlistNameField");
            offered = field->text();
            field->setText(typedName);
            clickButton(dialog, "okButton");
        });
        if (!overwriteAnswer.isEmpty()) {
            script.expect("overwriteDialog", [&](QWidget* dialog) {
                question = dialog->findChild<QLabel*>("overwriteText")->text();
                clickButton(dialog, overwriteAnswer);
            });
        }
        QTest::mouseClick(page->findChild<QToolButton*>("saveAsButton"), Qt::LeftButton);

        QVERIFY(script.finished());
        // Counting the dialogs seen makes an overwrite question that was not expected fail the
        // test, not just one that failed to appear.
        QCOMPARE(int(script.seen.size()), overwriteAnswer.isEmpty() ? 1 : 2);
        QCOMPARE(offered, QStringLiteral("Gig"));
        if (!overwriteAnswer.isEmpty()) {
            QCOMPARE(question,
                     QStringLiteral("File exists and will be overwritten. Are you sure?"));
        }
        QCOMPARE(page->titleLabel()->text(), titleAfter);
        if (writtenFile.isEmpty()) {
            QCOMPARE(folder->read("Setlists/Gig.txt"), before);
        } else {
            QVERIFY(folder->read(writtenFile).contains("echo"));
        }
    }

    // Save on an unnamed setlist is Save as; without a name nothing is written.
    void saveOnUnnamedAsksForAName_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("cancelled") << "cancelButton" << QStringList{"saveSetlistDialog"};
        // An unnamed setlist has no current name to fall back on, unlike in saveAs(), so an empty
        // field ends in a failure message. The script has no step for that message; it shows up in
        // seen.
        QTest::newRow("OK with the field empty")
            << "okButton" << QStringList{"saveSetlistDialog", "failureMessage"};
    }

    void saveOnUnnamedAsksForAName() {
        QFETCH(QString, answer);
        QFETCH(QStringList, dialogs);
        start();
        pressRow(page->songTable(), 4);
        page->addSelectedToList();
        // Taken after the library was written, so the list already holds Gig.txt; any additional
        // file would mean something was saved.
        const QStringList filesBefore = QDir(folder->filePath("Setlists")).entryList(QDir::Files);
        UiScript script;
        script.expect("saveSetlistDialog", [&answer](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QLineEdit*>("setlistNameField")->text(), QString());
            clickButton(dialog, answer);
        });
        QTest::mouseClick(page->findChild<QToolButton*>("saveButton"), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(script.seen, dialogs);
        // Still new and still holding the unsaved song.
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist> \u2022"));
        QCOMPARE(QDir(folder->filePath("Setlists")).entryList(QDir::Files), filesBefore);
    }

    // Save and Print on the loaded "Gig" after a change, with and without a source folder.
    void saveAndPrintReport_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("folderKnown");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<int>("pagesOpened");
        QTest::newRow("save") << "saveButton" << true << QStringList{} << "Gig" << 0;
        QTest::newRow("save without a folder")
            << "saveButton" << false << QStringList{"failureMessage"} << "Gig \u2022" << 0;
        // Printing opens one page but does not save, so the bullet stays.
        QTest::newRow("print") << "printButton" << true << QStringList{} << "Gig \u2022" << 1;
        QTest::newRow("print without a folder")
            << "printButton" << false << QStringList{"failureMessage"} << "Gig \u2022" << 0;
    }

    void saveAndPrintReport() {
        QFETCH(QString, button);
        QFETCH(bool, folderKnown);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, titleAfter);
        QFETCH(int, pagesOpened);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        pressRow(page->songTable(), 4);
        page->addSelectedToList();
        // Cleared after loading and changing the setlist, so those steps still work and the
        // missing folder is first met by Save or Print.
        if (!folderKnown) session->currentSourcePath.clear();

        UiScript script;  // closes the message, if any
        QTest::mouseClick(page->findChild<QToolButton*>(button), Qt::LeftButton);
        QCOMPARE(script.seen, dialogs);
        QCOMPARE(page->titleLabel()->text(), titleAfter);
        QCOMPARE(int(platform->urlLauncher.launched.size()), pagesOpened);
        if (pagesOpened > 0) {
            // What is handed to the launcher is a local file URL, hence toLocalFile().
            QVERIFY(platform->urlLauncher.launched[0].toLocalFile().endsWith("output.html"));
        }
    }

    void loadMenuAndClear() {
        start();
        UiScript script;
        QStringList entries;
        script.expect("loadMenu", [&entries](QWidget* menu) {
            entries = menuLabels(qobject_cast<QMenu*>(menu));
            chooseMenuEntry(qobject_cast<QMenu*>(menu), "Gig");
        });
        QTest::mouseClick(page->loadButton(), Qt::LeftButton);
        QVERIFY(script.finished());
        // The menu lists stored setlists, and the library has one.
        QCOMPARE(entries, QStringList{"Gig"});
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig"));
        QCOMPARE(workspace->setlistRows().size(), 6);
        // Alpha is in "Gig", so its row in the song table is marked as used. The mark follows the
        // working setlist and has to go when that is cleared below.
        QVERIFY(workspace->songRows()[0].used);

        QTest::mouseClick(page->findChild<QToolButton*>("clearButton"), Qt::LeftButton);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QCOMPARE(workspace->setlistRows().size(), 0);
        QVERIFY(!workspace->songRows()[0].used);
    }

    void listMenu_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("selectorText");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("songs");
        QTest::newRow("book") << "Ballads"
                              << "Ballads"
                              << "menu_book" << QStringList{"Alpha", "Bravo"};
        // Shown as a song list, the setlist gives its four songs; the divider and the instruction
        // are left out.
        QTest::newRow("setlist") << "Gig"
                                 << "Gig"
                                 << "list" << QStringList{"Alpha", "Bravo", "Charlie", "Delta"};
        QTest::newRow("all songs")
            << "All Songs"
            << "All Songs"
            << "inventory" << QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};
    }

    void listMenu() {
        QFETCH(QString, entry);
        QFETCH(QString, selectorText);
        QFETCH(QString, icon);
        QFETCH(QStringList, songs);
        start();
        // Starting from the book means that "All Songs" and "Gig" really change the list, while
        // "Ballads" picks the list already shown. The selection and the anchor have to be cleared
        // in that case as well.
        workspace->showList(SongList::book(QStringLiteral("Ballads")));
        pressRow(page->songTable(), 1);

        QStringList entries;
        UiScript script;
        script.expect("listMenu", [&](QWidget* menu) {
            entries = menuLabels(qobject_cast<QMenu*>(menu));
            chooseMenuEntry(qobject_cast<QMenu*>(menu), entry);
        });
        QTest::mouseClick(page->listSelector(), Qt::LeftButton);
        QVERIFY(script.finished());
        // "All Songs" comes first, then the book, then the setlist. The order is the same
        // whichever list is being shown.
        QCOMPARE(entries, QStringList({"All Songs", "Ballads", "Gig"}));
        QCOMPARE(page->listSelector()->text(), selectorText);
        QCOMPARE(page->listSelector()->icon().name(), icon);
        QCOMPARE(titles(workspace->songRows()), songs);
        QCOMPARE(selectedRows(workspace->songRows()), Rows{});
        QCOMPARE(workspace->songAnchor(), -1);
        // Showing a list never touches the working setlist.
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("<New Setlist>"));
        QCOMPARE(workspace->setlistRows().size(), 0);
    }

    void hintLines_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("songsCleared");
        // True if the click clears the song table and leaves the setlist alone, false for the
        // reverse. A hint line clears just the table it belongs to.
        QTest::newRow("under the song table")
            << "--- add songs by dragging, RETURN, doubleclick or right-click ---" << true;
        QTest::newRow("under the setlist")
            << "--- Add: divider, instruction, start time \u00b7 drag to move, DEL removes ---"
            << false;
    }

    void hintLines() {
        QFETCH(QString, hint);
        QFETCH(bool, songsCleared);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        workspace->selectSong(1);
        WorkspaceSetUp::setSongAnchor(*workspace, 1);
        workspace->selectSetlistRow(2);
        WorkspaceSetUp::setSetlistAnchor(*workspace, 2);
        // The label is found by its full text, so a reworded hint has to be changed in the data as
        // well; otherwise no label is found and the check below stops the test.
        QLabel* line = nullptr;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text() == hint) line = label;
        }
        QVERIFY(line);
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(selectedRows(workspace->songRows()), songsCleared ? Rows{} : Rows{1});
        QCOMPARE(workspace->songAnchor(), songsCleared ? -1 : 1);
        QCOMPARE(selectedRows(workspace->setlistRows()), songsCleared ? Rows{2} : Rows{});
        QCOMPARE(workspace->setlistAnchor(), songsCleared ? 2 : -1);
    }

    void headerClickSortsAndClears() {
        start();
        pressRow(page->songTable(), 2);
        QHeaderView* header = page->songTable()->view()->horizontalHeader();
        const int energy = 4;
        // Ten pixels into the section, clear of its left edge, where a press could start resizing
        // the column. The header's viewport receives the mouse events, so the click goes there and
        // uses its coordinates.
        const QPoint pos(header->sectionViewportPosition(energy) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(selectedRows(workspace->songRows()), Rows{});
        QCOMPARE(workspace->songAnchor(), -1);
        // Asks just that some sort other than the original order is active, without fixing which
        // one.
        QVERIFY(workspace->currentSort() != Sort::original);
    }

    // The model reports the drop; the page moves the row and keeps the selection.
    void dropReordersSetlist_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QStringList>("after");
        // The gap counts rows as they stand before the move: gap 3 lies between Bravo at 2 and
        // Tune at 3. With Alpha taken out from above, it ends up at index 2.
        QTest::newRow("first row down")
            << 0 << 3 << QStringList{"Set 1", "Bravo", "Alpha", "Tune", "Charlie", "Delta"};
        QTest::newRow("last row to the top")
            << 5 << 0 << QStringList{"Delta", "Alpha", "Set 1", "Bravo", "Tune", "Charlie"};
        // With six rows, gap 6 is the place after the last one.
        QTest::newRow("below the last row")
            << 1 << 6 << QStringList{"Alpha", "Bravo", "Tune", "Charlie", "Delta", "Set 1"};
    }

    void dropReordersSetlist() {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(QStringList, after);
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        pressRow(page->setlistTable(), 4);
        SongTableModel* model = page->setlistTable()->model();
        // mimeData() returns a new object that the caller owns, so it is held by a smart pointer.
        // Calling the model's drag and drop functions directly avoids a real drag, which would run
        // its own event loop.
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, 0)}));
        // An invalid parent with a row number means a drop between top-level rows, the row being
        // the gap.
        QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, gap, 0, QModelIndex()));
        QCOMPARE(titles(workspace->setlistRows()), after);
        // The anchor is a row number and does not follow the song: it stays at 4 even where
        // Charlie moves to 5 (last row to the top) or to 3 (below the last row).
        QCOMPARE(workspace->setlistAnchor(), 4);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
    }

    void summaryLine_data() {
        QTest::addColumn<Rows>("songs");
        QTest::addColumn<int>("timeBetween");
        QTest::addColumn<QString>("summary");
        QTest::newRow("empty") << Rows{} << 0 << "0 songs; running time: 0:00";
        // The part in brackets depends on the setting and not on the count, so it appears for an
        // empty setlist too.
        QTest::newRow("empty with time around songs")
            << Rows{} << 30 << "0 songs; running time: 0:00 (0:00 of songs)";
        QTest::newRow("one song") << Rows{0} << 0 << "1 song; running time: 3:00";
        QTest::newRow("two songs") << Rows{0, 1} << 0 << "2 songs; running time: 7:00";
        // The time is in seconds and counts once per song, not once per gap: 7:00 plus two times
        // 30 seconds is 8:00.
        QTest::newRow("two songs with time around")
            << Rows{0, 1} << 30 << "2 songs; running time: 8:00 (7:00 of songs)";
        // The songs add up to 17:30, and six times 600 seconds is one hour, giving 1:17:30. From
        // an hour on, the hours are shown as well.
        QTest::newRow("an hour and more")
            << Rows{0, 1, 2, 3, 4, 5} << 600 << "6 songs; running time: 1:17:30 (17:30 of songs)";
    }

    void summaryLine() {
        QFETCH(Rows, songs);
        QFETCH(int, timeBetween);
        QFETCH(QString, summary);
        start();
        // Changed after the window is open and without a redraw; adding the songs is what
        // refreshes the line. With no rows selected nothing is added, yet the line still has to
        // show the new setting.
        session->settings.timeBetween = timeBetween;
        for (int row : songs) workspace->selectSong(row);
        page->addSelectedToList();
        QCOMPARE(page->summaryLabel()->text(), summary);
    }

    // A song without a duration is planned at the set length: the end says so, and the song's
    // clock time is muted; the running time is still the sum of the durations given.
    void undatedSongsInTheSummary() {
        // Written before start() so that the start-up load picks it up. "Golf" sorts behind
        // "Foxtrot" and becomes row 6.
        folder->write(QStringLiteral("golf.cho"), "{title: Golf}\n");
        const QLocale clock = clock_times::clockLocale();
        clock_times::setClockLocale(QLocale(QLocale::German, QLocale::Germany));
        // The clock locale is shared by the whole process. The guard puts the old one back even
        // when a failed check returns early, so later tests are not affected.
        const auto restoreClock = qScopeGuard([clock] { clock_times::setClockLocale(clock); });
        start();
        workspace->selectSong(0);
        workspace->selectSong(6);
        page->addSelectedToList();
        // The start time is given in minutes after midnight, so this is 20:00.
        workspace->setStartTime(20 * 60);
        page->redraw();
        // The end counts Alpha's 3:00 and an assumed 3:30 for Golf: 20:06:30, shown without its
        // seconds as 20:06. The running time leaves the assumption out and stays at 3:00.
        QCOMPARE(page->summaryLabel()->text(),
                 QStringLiteral("2 songs; running time: 3:00; starts 20:00, ends 20:06; "
                                "1 without a duration, counted as 3:30"));
        // At the smallest window the whole line stays readable; where it fits it keeps one row,
        // level with the status line.
        QLabel* summary = page->summaryLabel();
        for (const int width : {800, 1600}) {
            page->resize(width, 600);
            // Lets the layout settle after the resize, so that the label's rectangle below is the
            // new one.
            QCoreApplication::processEvents();
            const QRect room = summary->contentsRect();
            // Works out the space the text takes when wrapped to the label's width. Too many lines
            // would show as excess height, and a word too long to break as excess width.
            const QRect needed =
                summary->fontMetrics().boundingRect(room, Qt::TextWordWrap, summary->text());
            QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
                     qPrintable(QStringLiteral("%1 px: %2 needs %3x%4 of %5x%6")
                                    .arg(width)
                                    .arg(summary->text())
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
        // Measured after the last pass of the loop, so this is the height at 1600 pixels, where
        // the line fits on one row.
        QCOMPARE(summary->height(), 22);
        const QAbstractItemModel* model = page->setlistTable()->model();
        const auto clockColour = [model](int row) {
            return model->data(model->index(row, 1), Qt::ForegroundRole).value<QColor>();
        };
        // Alpha starts at 20:00 and lasts 3:00, so Golf starts at 20:03. Golf is the song without
        // a duration, and its clock time is the one drawn in a different colour.
        QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("20:03"));
        QVERIFY(clockColour(1) != clockColour(0));
    }

    void geometryOnClose_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("winX");
        QTest::addColumn<double>("winWidth");
        // The fake window reports x 50 and width 900 in all four cases. They are stored in the
        // normal state alone; maximised, minimised or full screen, 10 and 800 have to be stored
        // instead.
        QTest::newRow("normal") << "normal" << 50.0 << 900.0;
        QTest::newRow("maximised") << "maximised" << 10.0 << 800.0;
        QTest::newRow("minimised") << "minimised" << 10.0 << 800.0;
        QTest::newRow("full screen") << "fullscreen" << 10.0 << 800.0;
    }

    void geometryOnClose() {
        QFETCH(QString, state);
        QFETCH(double, winX);
        QFETCH(double, winWidth);
        start();
        FakeWindowService& window = platform->window;
        window.currentPosition = QPointF(50, 60);
        window.currentSize = QSizeF(900, 700);
        window.maximized = state == "maximised";
        window.minimized = state == "minimised";
        window.fullScreen = state == "fullscreen";
        session->settings.timeBetween = 40;
        // Drops what was recorded while the window opened, so the comparison below sees just the
        // calls made for closing.
        window.calls.clear();

        window.requestClose();

        QVERIFY(window.closed);
        QVERIFY(!window.preventClose);
        // The order matters: the hold on closing has to be released first, or the close that
        // follows would be held back again.
        QCOMPARE(window.calls, QStringList({"setPreventClose", "close"}));
        QCOMPARE(platform->preferences.value("winX")->toDouble(), winX);
        QCOMPARE(platform->preferences.value("winWidth")->toDouble(), winWidth);
        // Settings are stored on close in each window state, also when the current geometry is
        // not.
        QCOMPARE(platform->preferences.value("timeBetween")->toLongLong(), 40);
    }
};

// The class has Q_OBJECT in a source file, so the generated moc code has to be included below it;
// without that the program would not link.
QTEST_MAIN(TestMainScreen)
#include "tst_main_screen.moc"
