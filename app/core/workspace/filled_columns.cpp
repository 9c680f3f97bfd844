/*
 * Gathers one flag per column over the song rows, where numbers below 1 and empty keys count as
 * nothing to show, and stops early once all four are set.
 */
#include "workspace/filled_columns.h"

#include "workspace/workspace.h"

FilledColumns filledColumns(const QList<TableRow>& rows) {
    FilledColumns filled;
    for (const TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        if (!item.isSong()) continue;
        filled.duration = filled.duration || item.duration >= 1;
        filled.tempo = filled.tempo || item.tempo >= 1;
        filled.energy = filled.energy || item.energy >= 1;
        filled.key = filled.key || !item.key.isEmpty();
        if (filled.duration && filled.tempo && filled.energy && filled.key) break;
    }
    return filled;
}
