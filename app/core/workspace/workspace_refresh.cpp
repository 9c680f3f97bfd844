#include "workspace/workspace_refresh.h"

#include "setlists/setlist_files.h"
#include "library/song_relink.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Names the same content across loads, where the records themselves are new.
QString rowKey(const SetlistItem& item) {
    if (item.isSong()) return QStringLiteral("S:") + item.fileName;
    return (item.isDivider ? QStringLiteral("D:") : QStringLiteral("I:")) + item.title;
}

QSet<QString> selectedKeys(const QList<ListViewItem>& rows) {
    QSet<QString> keys;
    for (const ListViewItem& row : rows) {
        if (row.selected) keys.insert(rowKey(*row.item));
    }
    return keys;
}

void reselect(QList<ListViewItem>& rows, const QSet<QString>& keys) {
    if (keys.isEmpty()) return;
    for (ListViewItem& row : rows) row.selected = keys.contains(rowKey(*row.item));
}

// Records told apart by identity. A reload changes a few records of a big library: a test of a
// row against them is a compare or two, where hashing its file name would read the name whole.
class RecordSet {
public:
    explicit RecordSet(std::initializer_list<const QList<SetlistItemPtr>*> lists) {
        for (const QList<SetlistItemPtr>* list : lists) {
            for (const SetlistItemPtr& item : *list) records_.push_back(item.get());
        }
        std::sort(records_.begin(), records_.end());
    }
    bool isEmpty() const { return records_.empty(); }
    bool contains(const SetlistItemPtr& item) const {
        return std::binary_search(records_.cbegin(), records_.cend(), item.get());
    }

private:
    std::vector<const SetlistItem*> records_;
};

// Whether the reload may have replaced the record, or made the bare line a song.
bool mayBeRelinked(const SetlistItem& item, const LibraryChanges& changes) {
    return item.bareLine || (item.isSong() && changes.songs.contains(item.fileName));
}

// Whether any setlist row holds a record the reload may have replaced.
bool touchesSetlist(const HomePageManager& hpm, const LibraryChanges& changes) {
    return std::any_of(
        hpm.setlistRows().cbegin(), hpm.setlistRows().cend(),
        [&changes](const ListViewItem& row) { return mayBeRelinked(*row.item, changes); });
}

// Builds its lookups only when something needs relinking; one for the working rows and the undo
// history, so a record both hold (a song gone: its bare line) stays one record in both.
class LazyRelinker {
public:
    explicit LazyRelinker(const HomePageManager& hpm) : hpm_(hpm) {}
    SongRelinker& get() {
        if (!relinker_) relinker_.emplace(hpm_.dataManager().getAllSongs()->items);
        return *relinker_;
    }

private:
    const HomePageManager& hpm_;
    std::optional<SongRelinker> relinker_;
};

}  // namespace

// Refills the song table with the list it shows, in the order the user sorted it: rows still
// there keep their order among equal keys, new rows go where the sort puts them.
void HomePageManager::refillShownList() {
    const QSet<QString> selected = selectedKeys(sourceRows_);
    const Sort sort = currentSort_;
    QHash<QString, int> oldPosition;
    if (sort != Sort::original) {
        oldPosition.reserve(sourceRows_.size());
        for (int i = 0; i < sourceRows_.size(); ++i) {
            oldPosition.insert(sourceRows_[i].item->fileName, i);
        }
    }
    loadSource(sourceList_);
    if (sort != Sort::original) {
        // Each row's old place looked up once, not at every comparison. The query is off here,
        // so the whole list is the shown one.
        std::vector<std::pair<int, ListViewItem>> placed;
        placed.reserve(std::size_t(listRows_.size()));
        for (ListViewItem& row : listRows_) {
            placed.emplace_back(
                oldPosition.value(row.item->fileName, std::numeric_limits<int>::max()),
                std::move(row));
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype i = 0; i < listRows_.size(); ++i) {
            listRows_[i] = std::move(placed[std::size_t(i)].second);
        }
        currentSort_ = sort;
        song_order::sortRows(listRows_, sort);
        showMatchingRows();
    }
    reselect(sourceRows_, selected);
}

// All songs or a book: only the rows of changed files are touched, so a change of a few files in
// a big library costs little. A row whose new record still fits its place stays there (equal
// keys keep their order); one that no longer fits, and a new song, go where the order wants.
// The touched rows are marked used anew, against the setlist as it is now.
void HomePageManager::patchShownList(const LibraryChanges& changes) {
    const SetlistPtr list = sourceList_.kind == ListKind::book
                                ? dataManager_.getBook(sourceList_.name)
                                : dataManager_.getAllSongs();
    // The table holds records of the previous library: a row of a changed file holds one of
    // these, and no other row does.
    const RecordSet touched({&changes.previousSongs, &changes.heldSongs});
    const RecordSet held({&changes.heldSongs});
    QHash<QString, SetlistItemPtr> now;
    // How many rows each changed file has in the list now: a book names a song once for every
    // book line of its file.
    QHash<QString, qsizetype> wanted;
    if (!held.isEmpty()) {
        for (const SetlistItemPtr& item : std::as_const(list->items)) {
            if (!held.contains(item)) continue;
            if (!now.contains(item->fileName)) now.insert(item->fileName, item);
            ++wanted[item->fileName];
        }
    }
    const QSet<QString> inSetlist = setlistSongNames();
    const Sort sort = currentSort_;
    const auto before = [sort](const ListViewItem& a, const ListViewItem& b) {
        return song_order::sortsBefore(sort, *a.item, *b.item);
    };
    patchSourceList([&](QList<ListViewItem>& rows) {
        QHash<QString, qsizetype> kept;
        rows.removeIf([&](const ListViewItem& row) {
            if (!touched.contains(row.item)) return false;
            const QString& name = row.item->fileName;
            return ++kept[name] > wanted.value(name);
        });
        QHash<QString, qsizetype> shown;
        QList<ListViewItem> moving;
        for (qsizetype i = 0; i < rows.size();) {
            if (!touched.contains(rows[i].item)) {
                ++i;
                continue;
            }
            ListViewItem& row = rows[i];
            row.item = now.value(row.item->fileName);
            row.used = inSetlist.contains(row.item->fileName);
            ++shown[row.item->fileName];
            const bool fits = (i == 0 || !before(row, rows[i - 1])) &&
                              (i + 1 == rows.size() || !before(rows[i + 1], row));
            if (fits) {
                ++i;
            } else {
                moving.append(rows.takeAt(i));
            }
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            for (qsizetype n = shown.value(it.key()); n < wanted.value(it.key()); ++n) {
                ListViewItem row(*it);
                row.used = inSetlist.contains(it.key());
                moving.append(std::move(row));
            }
        }
        // Each put in by a rotation of the rows it passes, not by the list's insert, which costs
        // 100,000 rows far more than moving them along.
        rows.reserve(rows.size() + moving.size());
        for (ListViewItem& row : moving) {
            const qsizetype at =
                std::upper_bound(rows.cbegin(), rows.cend(), row, before) - rows.cbegin();
            rows.append(std::move(row));
            std::rotate(rows.begin() + at, rows.end() - 1, rows.end());
        }
    });
}

void HomePageManager::relinkSetlistRows(SongRelinker& relinker) {
    relinker.relinkRows(setlistRows_);
}

namespace workspace_refresh {

SetlistFileState followLibrary(HomePageManager& hpm, const LibraryChanges& changes) {
    // The list and the setlist stay what they were: so do the anchors, where their rows remain.
    const int sourceAnchor = hpm.sourceAnchor_;
    const int setlistAnchor = hpm.setlistAnchor_;
    SetlistFileState state = SetlistFileState::unchanged;
    const QSet<QString> usedBefore = hpm.setlistSongNames();
    LazyRelinker relinker(hpm);
    const bool ownFileChanged =
        !hpm.setlistName().isEmpty() && changes.setlists.contains(hpm.setlistName());
    if (ownFileChanged && !hpm.dataManager().setlistExists(hpm.setlistName())) {
        // Nothing on disk holds these rows any more; saving brings the file back.
        hpm.relinkSetlistRows(relinker.get());
        hpm.setlistChanged_ = true;
        state = SetlistFileState::removed;
    } else if (ownFileChanged && !hpm.hasUnsavedChanges()) {
        reloadWorkingSetlist(hpm);
        state = SetlistFileState::reloaded;
    } else {
        // This window's own save comes back as a change of the file too.
        if (ownFileChanged && !hpm.setlistFileIsSeen()) {
            state = SetlistFileState::changedWhileEdited;
            hpm.noteSetlistFileChanged();
        }
        if (touchesSetlist(hpm, changes)) hpm.relinkSetlistRows(relinker.get());
    }
    // Undo and Redo bring back songs as the library has them now, never a record of a file
    // that changed or went away. Only changed song files can leave records behind, or make a
    // bare line a song again.
    if (!changes.songs.isEmpty()) {
        hpm.history_.relinkItems([&relinker, &changes](QList<SetlistItemPtr>& items) {
            // Most steps hold none of them: the lookups over the whole library are only built
            // for a step that does.
            const bool touched = std::any_of(items.cbegin(), items.cend(), [&](const auto& item) {
                return mayBeRelinked(*item, changes);
            });
            if (touched) relinker.get().relinkAll(items);
        });
    }

    // Which songs the setlist holds changes only when its rows do: otherwise only the rows a patch
    // touches can change their mark, and a big table is not marked again.
    const bool sameSongsUsed = hpm.setlistSongNames() == usedBefore;
    const bool shownListChanged = hpm.sourceList().kind == ListKind::setlist &&
                                  changes.setlists.contains(hpm.sourceList().name);
    // A search hides rows of the list: the whole list is brought up to date, then searched again
    // with the same query.
    const QString query = hpm.sourceQuery();
    const bool refill = shownListChanged || !changes.songs.isEmpty();
    if (refill && !query.isEmpty()) hpm.setSourceQuery(QString());
    bool marked = sameSongsUsed;
    if (shownListChanged) {
        hpm.refillShownList();
        marked = false;
    } else if (!changes.songs.isEmpty()) {
        if (hpm.sourceList().kind == ListKind::setlist) {
            hpm.refillShownList();
            marked = false;
        } else {
            hpm.patchShownList(changes);
        }
    }
    if (refill && !query.isEmpty()) hpm.setSourceQuery(query);
    if (!marked) hpm.checkUsed();
    hpm.updateSetlistContent();
    hpm.sourceAnchor_ = sourceAnchor;
    hpm.setlistAnchor_ = setlistAnchor;
    hpm.clampAnchors();
    return state;
}

SetlistFileState compareWithFile(HomePageManager& hpm, const QByteArray& seenVersion) {
    const QString name = hpm.setlistName();
    if (name.isEmpty()) return SetlistFileState::unchanged;
    const QByteArray onDisk =
        file_operations::setlistFileVersion(hpm.dataManager().currentSourcePath, name);
    // A copy kept before versions were recorded was taken as the file stood.
    const QByteArray seen = seenVersion.isEmpty() ? onDisk : seenVersion;
    hpm.setSeenVersion(name, seen);
    if (onDisk.isEmpty()) {
        if (!hpm.hasUnsavedChanges()) {
            hpm.setlistChanged_ = true;
            Q_EMIT hpm.setlistChanged();
        }
        return SetlistFileState::removed;
    }
    if (onDisk == seen) return SetlistFileState::unchanged;
    if (!hpm.hasUnsavedChanges() && hpm.dataManager().setlistExists(name)) {
        reloadWorkingSetlist(hpm);
        return SetlistFileState::reloaded;
    }
    hpm.noteSetlistFileChanged();
    return SetlistFileState::changedWhileEdited;
}

void reloadWorkingSetlist(HomePageManager& hpm) {
    if (hpm.setlistName().isEmpty() || !hpm.dataManager().setlistExists(hpm.setlistName())) return;
    // By row, not by song: of a song that is in the setlist twice only the copy the user
    // selected stays selected, so a Delete that follows takes that copy alone.
    QList<qsizetype> selected;
    for (qsizetype i = 0; i < hpm.setlistRows().size(); ++i) {
        if (hpm.setlistRows()[i].selected) selected.append(i);
    }
    const int anchor = hpm.setlistAnchor_;
    hpm.loadSetlist(hpm.setlistName());
    for (const qsizetype i : std::as_const(selected)) {
        if (i < hpm.setlistRows_.size()) hpm.setlistRows_[i].selected = true;
    }
    hpm.setlistAnchor_ = anchor;
    hpm.clampAnchors();
}

void relinkWorkingSetlist(HomePageManager& hpm) {
    LazyRelinker relinker(hpm);
    // An empty setlist needs no lookups over the whole library.
    if (!hpm.setlistRows().isEmpty()) hpm.relinkSetlistRows(relinker.get());
    hpm.checkUsed();
    hpm.updateSetlistContent();
}

}  // namespace workspace_refresh
