#include "library/song_relink.h"

SongRelinker::SongRelinker(const QList<SetlistItemPtr>& allSongs) : index_(allSongs) {
    byFileName_.reserve(allSongs.size());
    for (const SetlistItemPtr& song : allSongs) {
        // Two files cannot share a name, but keep the first like every other lookup does.
        if (!byFileName_.contains(song->fileName)) byFileName_.insert(song->fileName, song);
    }
}

SetlistItemPtr SongRelinker::relink(const SetlistItemPtr& item) {
    if (!item) return item;
    const auto known = done_.constFind(item.get());
    if (known != done_.cend()) return known->to;

    SetlistItemPtr result = item;
    if (item->isSong()) {
        const auto found = byFileName_.constFind(item->fileName);
        if (found != byFileName_.cend()) {
            result = *found;
        } else if (SetlistItemPtr song = index_.find(song_relink::lineOf(*item))) {
            // The line that named it names another song now, as a fresh load would read it.
            result = std::move(song);
        } else {
            result = SetlistItem::nonSong(song_relink::lineOf(*item), QString(), false);
            result->bareLine = true;
        }
    } else if (item->bareLine) {
        if (SetlistItemPtr song = index_.find(item->title)) result = std::move(song);
    }
    done_.insert(item.get(), Done{item, result});
    return result;
}

bool SongRelinker::relinkAll(QList<SetlistItemPtr>& items) {
    bool changed = false;
    for (SetlistItemPtr& item : items) {
        SetlistItemPtr now = relink(item);
        if (now == item) continue;
        item = std::move(now);
        changed = true;
    }
    return changed;
}

namespace song_relink {

QString lineOf(const SetlistItem& song) {
    return library_text::withoutExtension(song.fileName);
}

}  // namespace song_relink
