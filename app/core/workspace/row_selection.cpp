/*
 * Applies presses and key moves to a pair of tables, passed as references to their rows and
 * anchors, so changes land in the caller's data. The selection lives in a flag on each row, and
 * the anchor is kept beside it. Apart from a menu press, an accepted press or move clears the
 * other table's flags and anchor.
 */
#include "workspace/row_selection.h"

#include "workspace/workspace.h"

#include <algorithm>

namespace row_selection {

bool select(QList<TableRow>& rows, int index, bool selected) {
    if (index >= 0 && index < rows.size()) rows[index].selected = selected;
    return selected;
}

void selectBetween(QList<TableRow>& rows, int a, int b) {
    // Clamping lets either end lie outside the table; when it is empty, last is -1 and the loop
    // does not run.
    const int first = std::max(0, std::min(a, b));
    const int last = std::min(int(rows.size()) - 1, std::max(a, b));
    for (int i = first; i <= last; ++i) rows[i].selected = true;
}

void unselectAll(QList<TableRow>& rows) {
    for (TableRow& row : rows) row.selected = false;
}

bool press(RowSelection own, RowSelection other, int index, RowPress press) {
    if (index < 0 || index >= own.rows.size()) return false;
    const bool selected = own.rows[index].selected;
    switch (press) {
        case RowPress::pick:
            unselectAll(other.rows);
            if (!selected) {
                unselectAll(own.rows);
                select(own.rows, index, true);
                own.anchor = index;
            }
            break;
        case RowPress::toggle:
            unselectAll(other.rows);
            select(own.rows, index, !selected);
            // A row toggled out cannot anchor a range, so the next extend starts afresh.
            own.anchor = selected ? -1 : index;
            break;
        case RowPress::extend:
            // Leaves before anything is cleared, so both tables keep their selection.
            if (own.anchor == -1 && selected) return false;
            unselectAll(own.rows);
            unselectAll(other.rows);
            if (own.anchor == -1) {
                select(own.rows, index, true);
                own.anchor = index;
            } else {
                // The anchor stays put, so ranges can grow and shrink around it: anchor 5 with a
                // press on 2 selects 2 to 5, then a press on 7 selects 5 to 7.
                selectBetween(own.rows, own.anchor, index);
            }
            break;
        case RowPress::menu:
            // The other table and both anchors stay: the menu acts on this table's selection.
            if (!selected) {
                unselectAll(own.rows);
                select(own.rows, index, true);
            }
            return true;
    }
    other.anchor = -1;
    return true;
}

void moveTo(RowSelection own, RowSelection other, int target, bool extend) {
    unselectAll(own.rows);
    unselectAll(other.rows);
    // An anchor beyond the last row is treated as none, and the target becomes the new one.
    const bool fromAnchor = extend && own.anchor >= 0 && own.anchor < own.rows.size();
    if (fromAnchor) {
        selectBetween(own.rows, own.anchor, target);
    } else {
        select(own.rows, target, true);
        own.anchor = target;
    }
    other.anchor = -1;
}

}  // namespace row_selection
