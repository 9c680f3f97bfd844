#pragma once

// The keyboard in the main window's tables: Up and Down, Shift ranges from the anchor, Home, End,
// PageUp and PageDown in both tables, the move keys in the setlist, typing in the song table to
// search, and what the search field's RETURN and Down ask for. It acts through the same
// workspace operations and anchors as the pointer does.

#include "tables/song_tables.h"

#include <QObject>

class MainScreen;
class QKeyEvent;
class SearchField;

class TableKeys : public QObject {
public:
    TableKeys(MainScreen& page, SearchField& search);

    // A key pressed while the song table, the setlist or the window itself has the focus; true
    // when taken.
    bool songKey(QKeyEvent* event);
    bool setlistKey(QKeyEvent* event);
    bool windowKey(QKeyEvent* event);

private:
    bool navigate(TableKind kind, QKeyEvent* event);
    bool moveSetlistRows(int delta);
    bool startSearch(QKeyEvent* event);
    // The row the arrows move from: the one they moved to last while it is still selected and the
    // anchor has not moved since, else the anchor, else the first selected row; -1 for none.
    int cursor(TableKind kind) const;
    void setCursor(TableKind kind, int row);
    int anchor(TableKind kind) const;
    const QList<TableRow>& rows(TableKind kind) const;
    SongTable* table(TableKind kind) const;

    void onQueryChanged();
    void onSearchDown();
    void onSearchReturn();

    MainScreen& page_;
    SearchField& search_;
    int cursor_[2] = {-1, -1};
    int cursorAnchor_[2] = {-1, -1};
};
