#pragma once

// Rows of a library's all-songs list made on the thread that scanned it: one row per song is a
// touch of every record, which at 100,000 songs the window would feel. Only the newest scan's
// rows are kept, until the list they were made of is shown.

#include "workspace/workspace.h"

#include <QList>
#include <QMutex>

#include <optional>

// Fills `rows` with one fresh row per record, so no selection or mark carries over.
void fillRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items, bool songsOnly);

struct PreparedRows {
    QMutex mutex;
    QList<SetlistItemPtr> items;  // what they were made of (shared with the library)
    QList<TableRow> rows;

    void prepare(const QList<SetlistItemPtr>& songs);
    // The rows made of exactly this list, if they are here: taken, so they are used once.
    std::optional<QList<TableRow>> take(const QList<SetlistItemPtr>& songs);
};
