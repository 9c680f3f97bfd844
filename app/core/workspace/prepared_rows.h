#pragma once

// Rows of a library's all-songs list made on the thread that scanned it: one row per song is a
// touch of every record, and putting them in the language's title order is a sort, both of which
// at 100,000 songs the window would feel. Only the newest scan's rows are kept, until the list
// they were made of is shown; its title order stays, for the list shown again.

#include "workspace/text_ranks.h"
#include "workspace/workspace.h"

#include <QList>
#include <QMutex>

#include <memory>
#include <optional>
#include <vector>

// Fills `rows` with one fresh row per record, so no selection or mark carries over.
void fillRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items, bool songsOnly);

// The rows of all songs or of a book as the table first shows them: by title in the user's
// language, while the library keeps its lists in code units for files and the printed page.
// With `ranks`, by them where they still hold (song_order::sortRows).
void fillTitleOrderedRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items,
                          const TextRanks* ranks = nullptr);

struct PreparedRows {
    QMutex mutex;
    QList<SetlistItemPtr> items;   // what they were made of (shared with the library)
    QList<TableRow> rows;          // none once taken
    std::vector<qsizetype> order;  // items[order[k]] is the k-th song by title
    // Where the titles and artists stand in the language's order; none once taken, or when the
    // language changed while they were made.
    std::shared_ptr<TextRanks> ranks;

    void prepare(const QList<SetlistItemPtr>& songs);
    // The rows made of exactly this list, if they are here: taken, so they are used once.
    std::optional<QList<TableRow>> take(const QList<SetlistItemPtr>& songs);
    // Fresh rows of exactly this list in title order, if the newest scan made it, and from there
    // in the state `sort` (song_order::sortRows): no collation on the window's thread when all
    // songs are shown again.
    std::optional<QList<TableRow>> remake(const QList<SetlistItemPtr>& songs,
                                          Sort sort = Sort::original,
                                          const TextRanks* ranks = nullptr);
    // The ranks made of exactly this list, if they are here: taken, so only their user holds
    // them.
    std::shared_ptr<TextRanks> takeRanks(const QList<SetlistItemPtr>& songs);
};
