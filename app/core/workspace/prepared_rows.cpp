#include "workspace/prepared_rows.h"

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

void PreparedRows::prepare(const QList<SetlistItemPtr>& songs) {
    QList<TableRow> made;
    fillRows(made, songs, false);
    QMutexLocker lock(&mutex);
    items = songs;
    rows = std::move(made);
}

std::optional<QList<TableRow>> PreparedRows::take(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    items = {};
    return std::exchange(rows, {});
}
