#pragma once

// The setlist's lines other than songs, and its start time, where a newcomer finds them: the Add
// button above the setlist, the context menu of a row and that of the empty area under the rows.

class CommandRow;
class MainScreen;
class QMenu;
class QPoint;

namespace setlist_add_menu {

// Add Divider, Add Instruction (both inserted into the gap `insertAt`) and Set Start Time.
void addEntries(MainScreen& screen, QMenu& menu, int insertAt);

// Where the Add button's lines go: before the first selected row, or after the last row.
int buttonInsertPosition(const MainScreen& screen);

// The entries in a menu of their own at `globalPos`.
void show(MainScreen& screen, const QPoint& globalPos, int insertAt);

// The Add button opens the menu under itself. (Under the rows the empty area's context menu,
// SetlistUndoActions, holds the same entries.)
void connectTo(MainScreen& screen, CommandRow& commandRow);

}  // namespace setlist_add_menu
