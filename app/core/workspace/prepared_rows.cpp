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

void fillTitleOrderedRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items) {
    fillRows(rows, items, false);
    song_order::sortRows(rows, Sort::title);
}

void PreparedRows::prepare(const QList<SetlistItemPtr>& songs) {
    QList<TableRow> made;
    fillTitleOrderedRows(made, songs);
    QList<SetlistItemPtr> inOrder;
    inOrder.reserve(made.size());
    for (const TableRow& row : std::as_const(made)) inOrder.append(row.item);
    QMutexLocker lock(&mutex);
    items = songs;
    rows = std::move(made);
    orderedOf = songs;
    // The previous order may hold the last references to a replaced library: freed here, on the
    // scan's thread.
    std::swap(ordered, inOrder);
    lock.unlock();
}

std::optional<QList<TableRow>> PreparedRows::take(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    items = {};
    return std::exchange(rows, {});
}

std::optional<QList<TableRow>> PreparedRows::remake(const QList<SetlistItemPtr>& songs) {
    QList<SetlistItemPtr> inOrder;
    {
        QMutexLocker lock(&mutex);
        if (orderedOf.size() != songs.size() || orderedOf.constData() != songs.constData()) {
            return std::nullopt;
        }
        inOrder = ordered;
    }
    QList<TableRow> made;
    fillRows(made, inOrder, false);
    return made;
}
