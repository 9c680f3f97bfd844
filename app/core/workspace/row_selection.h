#pragma once

// The selection rules both tables follow, written once: what a press on a row selects, where a
// Shift range starts (the anchor) and where the arrow keys take the selection. A press or a key
// in one table clears the other's selection and anchor.

#include <QList>

struct TableRow;

// One table's rows and the row a Shift range starts from (-1 for none).
struct RowSelection {
    QList<TableRow>& rows;
    int& anchor;
};

// What a press on a row asks for, by the modifier keys held.
enum class RowPress {
    pick,    // this row alone; a press on a selected row keeps a multiple selection
    toggle,  // this row in or out of the selection
    extend,  // from the anchor to this row
    menu,    // this row alone unless it is selected, for the menu that opens over it
};

namespace row_selection {

bool select(QList<TableRow>& rows, int index, bool selected);
void selectBetween(QList<TableRow>& rows, int a, int b);
void unselectAll(QList<TableRow>& rows);

// A press on row `index` of `own`; false when it changes nothing (a range with no anchor,
// started on a selected row).
bool press(RowSelection own, RowSelection other, int index, RowPress press);
// The arrow keys take the selection to `target`, or with Shift extend it there from the anchor.
void moveTo(RowSelection own, RowSelection other, int target, bool extend);

}  // namespace row_selection
