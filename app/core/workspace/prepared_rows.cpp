#include "workspace/prepared_rows.h"

#include "workspace/song_order.h"

#include <QMutexLocker>

#include <utility>

void fillRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items, bool songsOnly) {
    QList<TableRow> fresh;
    fresh.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        if (songsOnly && !item->isSong()) continue;
        fresh.append(TableRow(item));
    }
    rows = std::move(fresh);
}

namespace {

// The rows are made once, in their place: sorting the records' positions instead of the rows
// holds no second copy of 100,000 rows.
QList<TableRow> rowsInOrder(const QList<SetlistItemPtr>& items,
                            const std::vector<qsizetype>& order) {
    QList<TableRow> rows;
    rows.reserve(items.size());
    for (const qsizetype at : order) rows.append(TableRow(items[at]));
    return rows;
}

}  // namespace

void fillTitleOrderedRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items) {
    rows = rowsInOrder(items, song_order::sortedOrder(items, Sort::title));
}

void PreparedRows::prepare(const QList<SetlistItemPtr>& songs) {
    std::vector<qsizetype> byTitle = song_order::sortedOrder(songs, Sort::title);
    QList<TableRow> made = rowsInOrder(songs, byTitle);
    QList<SetlistItemPtr> of = songs;
    QMutexLocker lock(&mutex);
    // What was here may hold the last references to a replaced library: freed once the lock is
    // let go, still on the scan's thread.
    std::swap(items, of);
    std::swap(rows, made);
    std::swap(order, byTitle);
    lock.unlock();
}

std::optional<QList<TableRow>> PreparedRows::take(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (rows.isEmpty() || items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    return std::exchange(rows, {});
}

std::optional<QList<TableRow>> PreparedRows::remake(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    return rowsInOrder(items, order);
}
