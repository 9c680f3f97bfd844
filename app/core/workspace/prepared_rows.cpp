#include "workspace/prepared_rows.h"

#include "util/prefetch.h"
#include "workspace/song_order.h"

#include <QCollator>
#include <QMutexLocker>

#include <cstdint>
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
    // Each row takes a share of its record, whose count of owners make_shared put just before
    // it: asked for some rows ahead, so those writes do not wait for memory one by one.
    constexpr std::size_t ahead = 12;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + ahead < order.size()) {
            const auto record = reinterpret_cast<std::uintptr_t>(items[order[k + ahead]].get());
            prefetchMemory(reinterpret_cast<const void*>(record - 16));
        }
        rows.append(TableRow(items[order[k]]));
    }
    return rows;
}

}  // namespace

void fillTitleOrderedRows(QList<TableRow>& rows, const QList<SetlistItemPtr>& items,
                          const TextRanks* ranks) {
    if (ranks) {
        fillRows(rows, items, false);
        song_order::sortRows(rows, Sort::title, ranks);
        return;
    }
    rows = rowsInOrder(items, song_order::sortedOrder(items, Sort::title));
}

void PreparedRows::prepare(const QList<SetlistItemPtr>& songs) {
    // The records are the new library's, which the window cannot have touched yet: the only time
    // their texts may be read off its thread.
    const QString language = song_order::textCollator().locale().name();
    // One after the other, not the artists on a thread of their own meanwhile: each ranking
    // holds a collation key for every song until it is done (some 12 MB at 100,000 songs),
    // and both at once took the load's peak past what the rest of the load needs.
    song_order::RankedOrder byArtist = song_order::rankedOrder(songs, true);
    song_order::RankedOrder byTitle = song_order::rankedOrder(songs, false);
    std::shared_ptr<TextRanks> made;
    if (song_order::textCollator().locale().name() == language) {
        made = std::make_shared<TextRanks>(songs, byTitle.ranks, byArtist.ranks, language);
    }
    QList<TableRow> madeRows = rowsInOrder(songs, byTitle.order);
    QList<SetlistItemPtr> of = songs;
    QMutexLocker lock(&mutex);
    // What was here may hold the last references to a replaced library: freed once the lock is
    // let go, still on the scan's thread.
    std::swap(items, of);
    std::swap(rows, madeRows);
    std::swap(order, byTitle.order);
    std::swap(ranks, made);
    lock.unlock();
}

std::optional<QList<TableRow>> PreparedRows::take(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (rows.isEmpty() || items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    return std::exchange(rows, {});
}

std::optional<QList<TableRow>> PreparedRows::remake(const QList<SetlistItemPtr>& songs, Sort sort,
                                                    const TextRanks* ranks) {
    QMutexLocker lock(&mutex);
    if (items.size() != songs.size() || items.constData() != songs.constData()) {
        return std::nullopt;
    }
    if (sort == Sort::original) return rowsInOrder(items, order);
    return rowsInOrder(items, song_order::sortedOrder(items, order, sort, ranks));
}

std::shared_ptr<TextRanks> PreparedRows::takeRanks(const QList<SetlistItemPtr>& songs) {
    QMutexLocker lock(&mutex);
    if (items.size() != songs.size() || items.constData() != songs.constData()) return nullptr;
    return std::exchange(ranks, nullptr);
}
