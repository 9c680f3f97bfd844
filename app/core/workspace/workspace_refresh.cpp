#include "workspace/workspace_refresh.h"

#include "library/song_relink.h"
#include "setlists/setlist_store.h"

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

QSet<QString> selectedKeys(const QList<TableRow>& rows) {
    QSet<QString> keys;
    for (const TableRow& row : rows) {
        if (row.selected) keys.insert(rowKey(*row.item));
    }
    return keys;
}

void reselect(QList<TableRow>& rows, const QSet<QString>& keys) {
    if (keys.isEmpty()) return;
    for (TableRow& row : rows) row.selected = keys.contains(rowKey(*row.item));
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
        const SetlistItem* record = item.get();
        // Most rows of a big list hold none of them: two compares tell.
        if (records_.empty() || record < records_.front() || record > records_.back()) {
            return false;
        }
        return std::binary_search(records_.cbegin(), records_.cend(), record);
    }
    // The places of the rows holding one of them, in order: one pass over a big list.
    std::vector<qsizetype> rowsIn(const QList<TableRow>& rows) const {
        std::vector<qsizetype> at;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (contains(rows[i].item)) at.push_back(i);
        }
        return at;
    }

private:
    std::vector<const SetlistItem*> records_;
};

// Rows waiting to be put in their place, left where the list holds them meanwhile: the other
// rows are the list their places are looked up in. Each is then moved by one rotation of the rows
// it passes, where taking it out and putting it back would move every row after both places.
class MovingRows {
public:
    explicit MovingRows(QList<TableRow>& rows) : rows_(rows) {}
    // Rows join in the order they are placed in, and that is the order of their places.
    void add(qsizetype at) { waiting_.push_back(at); }
    // The nearest row before (step -1) or after (+1) `at` that does not wait; null at an end.
    const TableRow* neighbour(qsizetype at, int step) const {
        for (at += step; at >= 0 && at < rows_.size(); at += step) {
            if (!std::binary_search(waiting_.cbegin(), waiting_.cend(), at)) return &rows_[at];
        }
        return nullptr;
    }
    // Puts the waiting rows, first to last, after the rows of the list that do not sort after
    // them (`before`): the binary search over the list without the waiting rows, step for step.
    template <typename Before>
    void placeAll(const Before& before) {
        while (!waiting_.empty()) {
            const qsizetype from = waiting_.front();
            const qsizetype listSize = rows_.size() - qsizetype(waiting_.size());
            qsizetype first = 0;
            qsizetype length = listSize;
            while (length > 0) {
                const qsizetype half = length / 2;
                if (before(rows_[from], rows_[listed(first + half)])) {
                    length = half;
                } else {
                    first += half + 1;
                    length -= half + 1;
                }
            }
            moveTo(from, first == listSize ? rows_.size() : listed(first));
        }
    }

private:
    // Where the list holds its `index`-th row that does not wait.
    qsizetype listed(qsizetype index) const {
        qsizetype at = index;
        for (const qsizetype waiting : waiting_) {
            if (waiting > at) break;
            ++at;
        }
        return at;
    }
    // The first waiting row goes just before the row at `to` (the end: after the last).
    void moveTo(qsizetype from, qsizetype to) {
        waiting_.erase(waiting_.begin());
        const auto begin = rows_.begin();
        if (from < to) {
            std::rotate(begin + from, begin + from + 1, begin + to);
            for (qsizetype& at : waiting_) at -= at > from && at < to ? 1 : 0;
        } else {
            std::rotate(begin + to, begin + from, begin + from + 1);
            for (qsizetype& at : waiting_) at += at >= to && at < from ? 1 : 0;
        }
    }

    QList<TableRow>& rows_;
    std::vector<qsizetype> waiting_;  // in the list's order
};

// Whether the reload may have replaced the record, or made the bare line a song.
bool mayBeRelinked(const SetlistItem& item, const LibraryChanges& changes) {
    return item.bareLine || (item.isSong() && changes.songs.contains(item.fileName));
}

// Whether any setlist row holds a record the reload may have replaced.
bool touchesSetlist(const Workspace& workspace, const LibraryChanges& changes) {
    return std::any_of(
        workspace.setlistRows().cbegin(), workspace.setlistRows().cend(),
        [&changes](const TableRow& row) { return mayBeRelinked(*row.item, changes); });
}

// Builds its lookups only when something needs relinking; one for the working rows and the undo
// history, so a record both hold (a song gone: its bare line) stays one record in both.
class LazyRelinker {
public:
    explicit LazyRelinker(const Workspace& workspace) : workspace_(workspace) {}
    SongRelinker& get() {
        if (!relinker_) relinker_.emplace(workspace_.session().library.songLookups());
        return *relinker_;
    }

private:
    const Workspace& workspace_;
    std::optional<SongRelinker> relinker_;
};

}  // namespace

// Refills the song table with the list it shows, in the order the user sorted it: rows still
// there keep their order among equal keys, new rows go where the sort puts them.
void Workspace::refillShownList() {
    const QSet<QString> selected = selectedKeys(songRows_);
    const Sort sort = currentSort_;
    QHash<QString, int> oldPosition;
    if (sort != Sort::original) {
        oldPosition.reserve(songRows_.size());
        for (int i = 0; i < songRows_.size(); ++i) {
            oldPosition.insert(songRows_[i].item->fileName, i);
        }
    }
    showList(songList_);
    if (sort != Sort::original) {
        // Each row's old place looked up once, not at every comparison. The query is off here,
        // so the whole list is the shown one.
        std::vector<std::pair<int, TableRow>> placed;
        placed.reserve(std::size_t(listRows_.size()));
        for (TableRow& row : listRows_) {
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
        sortListRows();
    }
    reselect(songRows_, selected);
}

// All songs or a book: only the rows of changed files are touched, so a change of a few files in
// a big library costs little. A row whose new record still fits its place stays there (equal
// keys keep their order); one that no longer fits, and a new song, go where the order wants.
// The touched rows are marked used anew, against the setlist as it is now.
void Workspace::patchShownList(const LibraryChanges& changes) {
    const SetlistPtr list = songList_.kind == ListKind::book ? session_.getBook(songList_.name)
                                                             : session_.getAllSongs();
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
    const auto before = [sort](const TableRow& a, const TableRow& b) {
        return song_order::sortsBefore(sort, *a.item, *b.item);
    };
    // The shown rows are the whole list (a reload clears the query first): they are let go, so
    // the patch has one owner and copies nothing, and share the list again after it.
    takeBackSourceRows();
    songRows_ = {};
    QList<TableRow>& rows = listRows_;
    std::vector<qsizetype> touchedAt = touched.rowsIn(rows);
    // A name keeps as many rows as the list holds of it now, the first ones.
    QHash<QString, qsizetype> kept;
    const bool anyGone = std::any_of(touchedAt.cbegin(), touchedAt.cend(), [&](qsizetype at) {
        const QString& name = std::as_const(rows)[at].item->fileName;
        return ++kept[name] > wanted.value(name);
    });
    if (anyGone) {
        kept.clear();
        rows.removeIf([&](const TableRow& row) {
            if (!touched.contains(row.item)) return false;
            const QString& name = row.item->fileName;
            return ++kept[name] > wanted.value(name);
        });
        touchedAt = touched.rowsIn(rows);
    }
    QHash<QString, qsizetype> shown;
    MovingRows moving(rows);
    for (const qsizetype at : touchedAt) {
        TableRow& row = rows[at];
        row.item = now.value(row.item->fileName);
        row.used = inSetlist.contains(row.item->fileName);
        ++shown[row.item->fileName];
        const TableRow* previous = moving.neighbour(at, -1);
        const TableRow* next = moving.neighbour(at, 1);
        const bool fits = (!previous || !before(row, *previous)) && (!next || !before(*next, row));
        if (!fits) moving.add(at);
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        for (qsizetype n = shown.value(it.key()); n < wanted.value(it.key()); ++n) {
            TableRow row(*it);
            row.used = inSetlist.contains(it.key());
            rows.append(std::move(row));
            moving.add(rows.size() - 1);
        }
    }
    moving.placeAll(before);
    showMatchingRows();
}

void Workspace::relinkSetlistRows(SongRelinker& relinker) {
    relinker.relinkRows(setlistRows_);
}

namespace workspace_refresh {

SetlistFileState followLibrary(Workspace& workspace, const LibraryChanges& changes) {
    // Before anything sorts: the ranks still fit every song the reload left as it was.
    workspace.patchSortRanks(changes);
    // The list and the setlist stay what they were: so do the anchors, where their rows remain.
    const int songAnchor = workspace.songAnchor_;
    const int setlistAnchor = workspace.setlistAnchor_;
    SetlistFileState state = SetlistFileState::unchanged;
    const QSet<QString> usedBefore = workspace.setlistSongNames();
    LazyRelinker relinker(workspace);
    const bool ownFileChanged =
        !workspace.setlistName().isEmpty() && changes.setlists.contains(workspace.setlistName());
    if (ownFileChanged && !workspace.session().setlistExists(workspace.setlistName())) {
        // Nothing on disk holds these rows any more; saving brings the file back.
        workspace.relinkSetlistRows(relinker.get());
        workspace.setlistChanged_ = true;
        state = SetlistFileState::removed;
    } else if (ownFileChanged && !workspace.hasUnsavedChanges()) {
        reloadWorkingSetlist(workspace);
        state = SetlistFileState::reloaded;
    } else {
        // This window's own save comes back as a change of the file too.
        if (ownFileChanged && !workspace.setlistFileIsSeen()) {
            state = SetlistFileState::changedWhileEdited;
            workspace.noteSetlistFileChanged();
        }
        if (touchesSetlist(workspace, changes)) workspace.relinkSetlistRows(relinker.get());
    }
    // Undo and Redo bring back songs as the library has them now, never a record of a file
    // that changed or went away. Only changed song files can leave records behind, or make a
    // bare line a song again.
    if (!changes.songs.isEmpty()) {
        workspace.history_.relinkItems([&relinker, &changes](QList<SetlistItemPtr>& items) {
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
    const bool sameSongsUsed = workspace.setlistSongNames() == usedBefore;
    const bool shownListChanged = workspace.songList().kind == ListKind::setlist &&
                                  changes.setlists.contains(workspace.songList().name);
    // A search hides rows of the list: the whole list is brought up to date, then searched again
    // with the same query.
    const QString query = workspace.songQuery();
    const bool refill = shownListChanged || !changes.songs.isEmpty();
    if (refill && !query.isEmpty()) workspace.setSongQuery(QString());
    bool marked = sameSongsUsed;
    if (shownListChanged) {
        workspace.refillShownList();
        marked = false;
    } else if (!changes.songs.isEmpty()) {
        if (workspace.songList().kind == ListKind::setlist) {
            workspace.refillShownList();
            marked = false;
        } else {
            workspace.patchShownList(changes);
        }
    }
    if (refill && !query.isEmpty()) workspace.setSongQuery(query);
    if (!marked) workspace.checkUsed();
    workspace.updateSetlistContent();
    workspace.songAnchor_ = songAnchor;
    workspace.setlistAnchor_ = setlistAnchor;
    workspace.clampAnchors();
    return state;
}

SetlistFileState compareWithFile(Workspace& workspace, const QByteArray& seenVersion) {
    const QString name = workspace.setlistName();
    if (name.isEmpty()) return SetlistFileState::unchanged;
    const QByteArray onDisk =
        setlist_store::setlistFileVersion(workspace.session().currentSourcePath, name);
    // A copy kept before versions were recorded was taken as the file stood.
    const QByteArray seen = seenVersion.isEmpty() ? onDisk : seenVersion;
    workspace.setSeenVersion(name, seen);
    if (onDisk.isEmpty()) {
        if (!workspace.hasUnsavedChanges()) {
            workspace.setlistChanged_ = true;
            Q_EMIT workspace.setlistChanged();
        }
        return SetlistFileState::removed;
    }
    if (onDisk == seen) return SetlistFileState::unchanged;
    if (!workspace.hasUnsavedChanges() && workspace.session().setlistExists(name)) {
        reloadWorkingSetlist(workspace);
        return SetlistFileState::reloaded;
    }
    workspace.noteSetlistFileChanged();
    return SetlistFileState::changedWhileEdited;
}

void reloadWorkingSetlist(Workspace& workspace) {
    if (workspace.setlistName().isEmpty() ||
        !workspace.session().setlistExists(workspace.setlistName()))
        return;
    // By row, not by song: of a song that is in the setlist twice only the copy the user
    // selected stays selected, so a Delete that follows takes that copy alone.
    QList<qsizetype> selected;
    for (qsizetype i = 0; i < workspace.setlistRows().size(); ++i) {
        if (workspace.setlistRows()[i].selected) selected.append(i);
    }
    const int anchor = workspace.setlistAnchor_;
    workspace.loadSetlist(workspace.setlistName());
    for (const qsizetype i : std::as_const(selected)) {
        if (i < workspace.setlistRows_.size()) workspace.setlistRows_[i].selected = true;
    }
    workspace.setlistAnchor_ = anchor;
    workspace.clampAnchors();
}

void relinkWorkingSetlist(Workspace& workspace) {
    LazyRelinker relinker(workspace);
    // An empty setlist needs no lookups over the whole library.
    if (!workspace.setlistRows().isEmpty()) workspace.relinkSetlistRows(relinker.get());
    workspace.checkUsed();
    workspace.updateSetlistContent();
}

}  // namespace workspace_refresh
