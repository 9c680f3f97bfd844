/*
 * Turns keys and search field signals into selection, row moves and scrolling in the two tables. A
 * focused table offers its keys to songKey or setlistKey, while windowKey picks a table itself;
 * navigation keys then meet in navigate and printable text in startSearch. Returning true means
 * the key is used up, false lets it travel on. The selection and its anchors belong to Workspace;
 * kept here is one cursor row per table, with the anchor at the time, which has to be recorded
 * after Workspace has changed the selection.
 */
#include "tables/table_keys.h"

#include "main_screen/main_screen.h"
#include "main_screen/search_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace {

int slot(TableKind kind) {
    return kind == TableKind::songs ? 0 : 1;
}

// Drops the other flags, above all KeypadModifier, which Qt sets for arrow keys on macOS and which
// would make the exact comparisons in navigate fail.
Qt::KeyboardModifiers heldModifiers(const QKeyEvent* event) {
    return event->modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool anySelected(const QList<TableRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const TableRow& r) { return r.selected; });
}

}  // namespace

TableKeys::TableKeys(MainScreen& page, SearchField& search)
    : QObject(&page), page_(page), search_(search) {
    // The tables store these lambdas with a bare this, whereas the connections below end by
    // themselves when this object goes.
    page.songTable()->setKeyHandler([this](QKeyEvent* event) { return songKey(event); });
    page.setlistTable()->setKeyHandler([this](QKeyEvent* event) { return setlistKey(event); });
    connect(&search, &SearchField::queryChanged, this, [this] { onQueryChanged(); });
    connect(&search, &SearchField::downPressed, this, [this] { onSearchDown(); });
    connect(&search, &SearchField::returnPressed, this, [this] { onSearchReturn(); });
    connect(&search, &SearchField::keyPassedOn, this,
            [this](QKeyEvent* event) { page_.onKeyPressed(event); });
}

bool TableKeys::songKey(QKeyEvent* event) {
    return navigate(TableKind::songs, event) || startSearch(event);
}

// Typed letters are not taken here; returning false sends them on to the window.
bool TableKeys::setlistKey(QKeyEvent* event) {
    return navigate(TableKind::setlist, event);
}

bool TableKeys::windowKey(QKeyEvent* event) {
    // With the focus on neither table, the keys act on the table that has a selection, the song
    // table when neither has; the focus goes to that table, where the next keys land.
    if (isNavigationKey(event->key())) {
        const TableKind kind =
            anySelected(page_.workspace().setlistRows()) ? TableKind::setlist : TableKind::songs;
        // The focus moves only if the key was used: Control+Up with no setlist row selected goes
        // to the song table, is refused, and leaves the focus where it was.
        if (!navigate(kind, event)) return false;
        table(kind)->view()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return startSearch(event);
}

bool TableKeys::navigate(TableKind kind, QKeyEvent* event) {
    const int key = event->key();
    if (!isNavigationKey(key)) return false;
    const Qt::KeyboardModifiers held = heldModifiers(event);
    // The match is exact, so Control+Shift+Up and Control+Home fail here and at the next test, and
    // are passed on.
    if (held == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // The platform's move keys: Cmd on macOS, which Qt reports as Control there.
        return kind == TableKind::setlist && moveSetlistRows(key == Qt::Key_Up ? -1 : 1);
    }
    if (held != Qt::NoModifier && held != Qt::ShiftModifier) return false;

    const int count = int(rows(kind).size());
    // An empty table still uses up the key, so nothing further on reacts to it.
    if (count == 0) return true;
    const int from = cursor(kind);
    const int page = table(kind)->pageRows();
    int target = 0;
    switch (key) {
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        default: {
            const int step = key == Qt::Key_Up       ? -1
                             : key == Qt::Key_Down   ? 1
                             : key == Qt::Key_PageUp ? -page
                                                     : page;
            // With no cursor, a downward key starts at the first row and an upward one at the
            // last. Otherwise the step is cut at the ends: from row 45 of 50 with pages of 20,
            // Page Down gives 65, held to 49.
            target = from < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(from + step, 0, count - 1);
        }
    }

    // As with a click: selecting in one table clears the other.
    const bool extend = held == Qt::ShiftModifier;
    if (kind == TableKind::songs) {
        page_.workspace().moveSongCursor(target, extend);
    } else {
        page_.workspace().moveSetlistCursor(target, extend);
    }
    // Comes after the move above, because setCursor stores the anchor as it stands now; stored
    // earlier, a changed anchor would make cursor() ignore this row.
    setCursor(kind, target);
    table(kind)->showRows(target, target);
    return true;
}

bool TableKeys::moveSetlistRows(int delta) {
    Workspace& workspace = page_.workspace();
    const int from = cursor(TableKind::setlist);
    // When nothing could be moved the key still counts as used, and the cursor stays.
    if (!workspace.moveSelectedItems(delta)) return true;
    // The cursor travels with the rows: with rows 3 to 5 selected and the cursor on 5, a move by
    // -1 puts it on 4.
    if (from >= 0) setCursor(TableKind::setlist, from + delta);
    int first = -1;
    int last = -1;
    // Finds the outer rows of the selection in its new place; unselected rows in between count as
    // part of the range to show.
    for (int i = 0; i < workspace.setlistRows().size(); ++i) {
        if (!workspace.setlistRows()[i].selected) continue;
        if (first < 0) first = i;
        last = i;
    }
    // The row the keys move from is the one to keep in view when the block is taller than the
    // table.
    const int shown = from >= 0 ? from + delta : first;
    page_.setlistTable()->showRows(first, last);
    page_.setlistTable()->showRows(shown, shown);
    return true;
}

bool TableKeys::startSearch(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = heldModifiers(event);
    // Shift is let through so that capitals can start a search, while shortcuts are left to
    // others.
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    // Keys without text and those giving control characters, such as Escape or Backspace, are
    // refused, and so is a space.
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) return false;
    search_.startWith(text);
    return true;
}

// The saved row counts only while it is in range, still selected, and the anchor is the one stored
// with it. With anchor 3 and saved row 7 the answer is 7; once a click has moved the anchor to 5,
// it is 5. After that comes the first selected row, then -1.
int TableKeys::cursor(TableKind kind) const {
    const QList<TableRow>& list = rows(kind);
    const int own = anchor(kind);
    const int saved = cursor_[slot(kind)];
    if (saved >= 0 && saved < list.size() && list[saved].selected &&
        cursorAnchor_[slot(kind)] == own) {
        return saved;
    }
    // The anchor is accepted even if its row is not selected, so callers can't take the result for
    // a selected row.
    if (own >= 0 && own < list.size()) return own;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].selected) return i;
    }
    return -1;
}

void TableKeys::setCursor(TableKind kind, int row) {
    cursor_[slot(kind)] = row;
    cursorAnchor_[slot(kind)] = anchor(kind);
}

int TableKeys::anchor(TableKind kind) const {
    return kind == TableKind::songs ? page_.workspace().songAnchor()
                                    : page_.workspace().setlistAnchor();
}

const QList<TableRow>& TableKeys::rows(TableKind kind) const {
    return kind == TableKind::songs ? page_.workspace().songRows()
                                    : page_.workspace().setlistRows();
}

SongTable* TableKeys::table(TableKind kind) const {
    return kind == TableKind::songs ? page_.songTable() : page_.setlistTable();
}

void TableKeys::onQueryChanged() {
    // The workspace let go of the song table's anchor with the query, and the screen shows it.
    page_.songTable()->view()->scrollToTop();
}

void TableKeys::onSearchDown() {
    Workspace& workspace = page_.workspace();
    {
        // The inner braces end the batch before the scroll below, so the view scrolls after the
        // batch is closed.
        Workspace::ChangeBatch batch(workspace);
        workspace.unselectAllSongs();
        workspace.unselectAllSetlistRows();
        // With no matches both selections are still cleared and the focus still moves, but no
        // cursor is set.
        if (!workspace.songRows().isEmpty()) {
            workspace.pressSongRow(0, RowPress::pick);
            setCursor(TableKind::songs, 0);
        }
        page_.songTable()->view()->setFocus(Qt::OtherFocusReason);
    }
    page_.songTable()->view()->scrollToTop();
}

// An existing song selection wins over the matches. Without one, a single match is selected first,
// since addSelectedToList works from the selection; none or several matches leave everything as it
// is, the search text included.
void TableKeys::onSearchReturn() {
    Workspace& workspace = page_.workspace();
    if (!anySelected(workspace.songRows())) {
        // With nothing selected, RETURN takes the match only when there is no doubt which.
        if (workspace.songRows().size() != 1) return;
        workspace.selectSong(0);
    }
    page_.addSelectedToList();
    // The next letters typed start the next search.
    search_.edit()->selectAll();
}
