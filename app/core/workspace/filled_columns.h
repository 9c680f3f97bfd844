#pragma once

// Which of a table's short columns have anything to show. Many libraries give no tempo, energy
// or key at all: such a column shrinks to its heading and leaves the room to Title and Artist.

#include <QList>

struct TableRow;

struct FilledColumns {
    bool duration = false;
    bool tempo = false;
    bool energy = false;
    bool key = false;
};

// The songs of the rows decide: a divider's figures come from its section's songs.
FilledColumns filledColumns(const QList<TableRow>& rows);
