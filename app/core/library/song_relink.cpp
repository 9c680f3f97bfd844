#include "library/song_relink.h"

#include "setlists/gig_settings.h"

SongLookups::SongLookups(const QList<SetlistItemPtr>& allSongs)
    : songs_(allSongs), index_(allSongs) {
    byFileName_.reserve(songs_.size());
    // In title order: two files cannot share a name, but of names that normalise alike the
    // first in title order is kept, like every other lookup does.
    const auto fileName = [this](qsizetype i) { return fileNameAt(i); };
    for (qsizetype i = 0; i < songs_.size(); ++i) byFileName_.add(i, fileName);
}

QStringView SongLookups::fileNameAt(qsizetype position) const {
    // Read through a const list: a write access would give the lookups a copy of their own.
    return std::as_const(songs_)[position]->fileName;
}

bool SongLookups::cover(const QList<SetlistItemPtr>& allSongs) const {
    // A list changed since shares no storage with the copy kept here any more.
    return songs_.size() == allSongs.size() && songs_.constData() == allSongs.constData();
}

SetlistItemPtr SongLookups::byFileName(const QString& fileName) const {
    const qsizetype found =
        byFileName_.find(fileName, [this](qsizetype i) { return fileNameAt(i); });
    return found < 0 ? nullptr : songs_[found];
}

SongRelinker::SongRelinker(const QList<SetlistItemPtr>& allSongs)
    : lookups_(std::make_shared<SongLookups>(allSongs)) {}

SongRelinker::SongRelinker(std::shared_ptr<SongLookups> lookups) : lookups_(std::move(lookups)) {}

SetlistItemPtr SongRelinker::relink(const SetlistItemPtr& item) {
    if (!item) return item;
    const auto known = done_.constFind(item.get());
    if (known != done_.cend()) return known->to;

    SetlistItemPtr result = item;
    if (item->isSong()) {
        if (SetlistItemPtr found = lookups_->byFileName(item->fileName)) {
            result = std::move(found);
        } else if (SetlistItemPtr song = lookups_->index().find(song_relink::lineOf(*item))) {
            // The line that named it names another song now, as a fresh load would read it.
            result = std::move(song);
        } else {
            result = SetlistItem::nonSong(song_relink::lineOf(*item), QString(), false);
            result->bareLine = true;
        }
    } else if (item->bareLine) {
        if (SetlistItemPtr song = lookups_->index().find(item->title)) result = std::move(song);
    }
    // Tonight's settings stay with the entry, whatever record it points at now.
    if (item->gig && result != item) result = gig_settings::withSettings(*result, *item->gig);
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
