#pragma once

// After the folder is read again the library holds new records, while the working setlist, its
// undo steps and other lists still hold those of the previous load. A SongRelinker points such
// records at the new library, by file name, the way a setlist file names its songs.

#include "library/library.h"
#include "library/position_table.h"
#include "library/song_index.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

// The lookups over a whole library that relinking needs. A load builds them on its own thread
// with the library (LoadedLibrary::lookups), so the window does not go through every record of
// a big library to relink a setlist of twenty songs. Nothing changes them once built but the
// index's prefix lookup, built the first time a line needs it, on the thread that relinks.
class SongLookups {
public:
    // `allSongs` is the library's all-songs list, in title order; the lookups keep a shared copy.
    explicit SongLookups(const QList<SetlistItemPtr>& allSongs);

    // Whether these are the lookups of exactly this list as it is now.
    bool cover(const QList<SetlistItemPtr>& allSongs) const;
    // The first song in title order with this file name, or null.
    SetlistItemPtr byFileName(const QString& fileName) const;
    SongIndex& index() { return index_; }

private:
    QStringView fileNameAt(qsizetype position) const;

    QList<SetlistItemPtr> songs_;
    PositionTable byFileName_;  // positions in songs_ by file name
    SongIndex index_;
};

class SongRelinker {
public:
    // `allSongs` is the new library's all-songs list, in title order.
    explicit SongRelinker(const QList<SetlistItemPtr>& allSongs);
    // With the lookups a load built for the new library.
    explicit SongRelinker(std::shared_ptr<SongLookups> lookups);

    // What `item` is in the new library:
    // - a song whose file is still there: the new record of that file;
    // - a song whose file is gone: the song the setlist line that named it reads as now (a
    //   file whose name begins with the line), or else an instruction holding that line
    //   (bareLine set), so saving keeps the reference and it turns back into the song when the
    //   file returns;
    // - such a bare line that names a song again: that song;
    // - any other divider or instruction: `item` itself.
    // Relinking the same record twice gives the same result, so a song that sits in a list
    // twice stays one shared record.
    SetlistItemPtr relink(const SetlistItemPtr& item);

    // Relinks every element; true when any of them changed.
    bool relinkAll(QList<SetlistItemPtr>& items);

    // The same for rows that hold their record in a field `item` (table rows, undo steps).
    template <class Row>
    bool relinkRows(QList<Row>& rows) {
        bool changed = false;
        for (Row& row : rows) {
            SetlistItemPtr now = relink(row.item);
            if (now == row.item) continue;
            row.item = std::move(now);
            changed = true;
        }
        return changed;
    }

private:
    std::shared_ptr<SongLookups> lookups_;
    // Records already relinked; the entry holds the old record too, so its address is not
    // reused by another one while the relinker lives.
    struct Done {
        SetlistItemPtr from;
        SetlistItemPtr to;
    };
    QHash<const SetlistItem*, Done> done_;
};

namespace song_relink {

// The setlist line that names this song: its file name without the last extension.
QString lineOf(const SetlistItem& song);

}  // namespace song_relink
