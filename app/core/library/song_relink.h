#pragma once

// After the folder is read again the library holds new records, while the working setlist, its
// undo steps and other lists still hold those of the previous load. A SongRelinker points such
// records at the new library, by file name, the way a setlist file names its songs.

#include "library/library.h"
#include "library/song_index.h"

#include <QHash>
#include <QList>
#include <QString>

class SongRelinker {
public:
    // `allSongs` is the new library's all-songs list, in title order.
    explicit SongRelinker(const QList<SetlistItemPtr>& allSongs);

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
    QHash<QString, SetlistItemPtr> byFileName_;
    // Records already relinked; the entry holds the old record too, so its address is not
    // reused by another one while the relinker lives.
    struct Done {
        SetlistItemPtr from;
        SetlistItemPtr to;
    };
    QHash<const SetlistItem*, Done> done_;
    SongIndex index_;
};

namespace song_relink {

// The setlist line that names this song: its file name without the last extension.
QString lineOf(const SetlistItem& song);

}  // namespace song_relink
