#pragma once

// Finding the song a setlist line names.

#include "library/library.h"
#include "library/position_table.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// An exact match of the file name without its extension wins; otherwise the first song in
// title order whose file name begins with the line. `songs` is the library's all-songs list,
// in title order; the index keeps its own (shared) copy of the list.
class SongIndex {
public:
    explicit SongIndex(const QList<SetlistItemPtr>& songs);

    // The song the line names, or null.
    SetlistItemPtr find(const QString& line);

private:
    SetlistItemPtr findByPrefix(const QString& line);
    void buildPrefixIndex();
    int rangeMin(qsizetype begin, qsizetype end) const;

    QStringView baseNameAt(qsizetype position) const;

    QList<SetlistItemPtr> songs_;
    PositionTable byBaseName_;     // positions in songs_ by file name without its extension
    std::vector<int> byFileName_;  // title positions, ordered by file name
    std::vector<std::vector<int>> blockMinima_;
};
