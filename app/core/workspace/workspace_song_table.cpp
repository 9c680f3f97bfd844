// The song table's side of the workspace: which list it shows, its search and sort, and the
// rows behind it (the whole list and the rows the search lets through).

#include "workspace/prepared_rows.h"
#include "workspace/text_ranks.h"
#include "workspace/workspace.h"

#include "library/library.h"

#include <QSet>

#include <algorithm>
#include <utility>

void Workspace::showAllSongs() {
    ChangeBatch batch(*this, WorkspaceChange::songTableList);
    songAnchor_ = -1;
    // The order the user chose stays through a reload (after the settings, a source switch).
    setListRows(session_.getAllSongs()->items, false);
    songList_ = SongList::allSongs();
}

void Workspace::showList(const SongList& list) {
    ChangeBatch batch(*this, WorkspaceChange::songTableList);
    songAnchor_ = -1;
    // Another list keeps the order the user chose; the same list chosen again comes back in its
    // own order, the way back from a sort.
    if (list == songList_) currentSort_ = Sort::original;
    switch (list.kind) {
        case ListKind::allSongs:
            setListRows(session_.getAllSongs()->items, false);
            break;
        case ListKind::book:
            setListRows(session_.getBook(list.name)->items, false);
            break;
        case ListKind::setlist:
            setListRows(session_.getSetlist(list.name)->items, true);
            break;
    }
    checkUsed();
    songList_ = list;
}

void Workspace::sortListRows() {
    // One owner while sorting, or the first row moved would copy the whole list.
    if (shownRowsShareList()) songRows_ = {};
    song_order::sortRows(listRows_, currentSort_, sortRanks());
    showMatchingRows();
}

const TextRanks* Workspace::sortRanks() {
    const Library& library = session_.library;
    if (sortRanks_ && (sortRanksInstall_ != library.installs || !sortRanks_->followLanguage())) {
        // They keep texts of a library that may be gone: let go where freeing them costs the
        // window nothing.
        library_text::releaseOffThread(std::exchange(sortRanks_, nullptr));
    }
    if (!sortRanks_) {
        sortRanks_ = preparedRows_->takeRanks(library.source.allSongs->items);
        sortRanksInstall_ = library.installs;
    }
    return sortRanks_ && sortRanks_->followLanguage() ? sortRanks_.get() : nullptr;
}

void Workspace::patchSortRanks(const LibraryChanges& changes) {
    // Only the install of this reload came after the ranks were taken: the library they were
    // made of is the one it patched.
    if (!sortRanks_ || sortRanksInstall_ + 1 != session_.library.installs) return;
    sortRanks_->forget(changes.previousSongs);
    sortRanksInstall_ = session_.library.installs;
}

QList<SongList> Workspace::getSelectorList() const {
    QList<SongList> entries{SongList::allSongs()};
    for (const QString& name : session_.library.getBookNames()) {
        entries.append(SongList::book(name));
    }
    for (const QString& name : session_.getSetlistNames()) {
        entries.append(SongList::setlist(name));
    }
    return entries;
}

QSet<QString> Workspace::setlistSongNames() const {
    QSet<QString> names;
    names.reserve(setlistRows_.size());
    for (const TableRow& row : setlistRows_) {
        if (row.item->isSong()) names.insert(row.item->fileName);
    }
    return names;
}

void Workspace::checkUsed() {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    // By file name rather than record identity: after a reload the setlist still holds the old
    // records of songs that the table now shows with new ones.
    const QSet<QString> inSetlist = setlistSongNames();
    takeBackSourceRows();
    // Reading a row's file name reaches into its record: over a big library that is a memory
    // access per row the window waits for, which an empty setlist does not need.
    const auto mark = [&inSetlist](QList<TableRow>& rows) {
        if (inSetlist.isEmpty()) {
            for (TableRow& row : rows) row.used = false;
            return;
        }
        for (TableRow& row : rows) row.used = inSetlist.contains(row.item->fileName);
    };
    if (shownRowsShareList()) {
        // One owner while marking, or the first write would copy the whole list.
        songRows_ = {};
        mark(listRows_);
        songRows_ = listRows_;
        return;
    }
    mark(listRows_);
    mark(songRows_);
}

void Workspace::sortSongs(Sort request) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    songAnchor_ = -1;
    // The whole list is sorted, so that the order holds when the query changes; the shown rows
    // keep their flags through it.
    takeBackSourceRows();
    const std::optional<Sort> state = song_order::after(currentSort_, request);
    if (!state) return;
    currentSort_ = *state;
    sortListRows();
}

// ---- Search -----------------------------------------------------------------------------------

void Workspace::setSongQuery(const QString& query) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    // Row numbers mean other songs now; a range would start from a row the user never chose.
    songAnchor_ = -1;
    takeBackSourceRows();
    sourceFilter_.setQuery(query);
    if (!sourceFilter_.isActive()) {
        showMatchingRows();
        return;
    }
    // The list is the one of the last keystroke: the search may answer from the rows it let
    // through then.
    showRows(sourceFilter_.matchingRows(listRows_));
}

int Workspace::songListSize() const {
    return int(listRows_.size());
}

void Workspace::setListRows(const QList<SetlistItemPtr>& items, bool songsOnly) {
    // The rows shown before may hold the last references to the records of a library a load
    // replaced: freeing those is a worker's job, not the window's.
    library_text::releaseOffThread(
        std::make_pair(std::exchange(listRows_, {}), std::exchange(songRows_, {})));
    // All songs and books are shown by title in the user's language; a setlist in its own order.
    std::optional<QList<TableRow>> prepared;
    bool sorted = currentSort_ == Sort::original;
    if (!songsOnly) prepared = preparedRows_->take(items);
    // The ranks the load made come with its rows: a live reload may patch the library before
    // anything is sorted.
    if (prepared) sortRanks();
    if (!songsOnly && !prepared) {
        // Made straight in the current sort: 100,000 rows are not moved a second time.
        prepared = preparedRows_->remake(items, currentSort_, sortRanks());
        sorted = sorted || prepared.has_value();
    }
    if (prepared) {
        listRows_ = std::move(*prepared);
    } else if (songsOnly) {
        fillRows(listRows_, items, true);
    } else {
        fillTitleOrderedRows(listRows_, items, sortRanks());
    }
    if (!sorted) song_order::sortRows(listRows_, currentSort_, sortRanks());
    showMatchingRows();
}

bool Workspace::shownRowsShareList() const {
    return songRows_.size() == listRows_.size() && songRows_.constData() == listRows_.constData();
}

void Workspace::takeBackSourceRows() {
    if (shownRowsShareList()) return;  // one list: its flags are the shown ones
    for (qsizetype i = 0; i < songRows_.size(); ++i) {
        TableRow& row = listRows_[shownRows_[i]];
        row.selected = songRows_[i].selected;
        row.used = songRows_[i].used;
    }
}

void Workspace::showMatchingRows() {
    sourceFilter_.forgetAnswers();
    if (!sourceFilter_.isActive()) {
        // Every row shown: the shown rows share the list until either is written, so a big
        // library is not copied row by row when it is loaded.
        songRows_ = listRows_;
        shownRows_.resize(listRows_.size());
        std::iota(shownRows_.begin(), shownRows_.end(), qsizetype(0));
        return;
    }
    showRows(sourceFilter_.matchingRows(listRows_));
}

void Workspace::showRows(const SongFilter::Matches& matches) {
    // The flags are back in the list: the shown rows let go of it, or the first row unselected
    // would copy the whole list.
    songRows_ = {};
    // A row the user cannot see is never acted on by Add to list. The rows hidden before were
    // unselected then, so an answer drawn from the last one needs to look at its rows only.
    auto shown = matches.rows.cbegin();
    const auto hideUnshown = [&](qsizetype row) {
        while (shown != matches.rows.cend() && *shown < row) ++shown;
        if (shown != matches.rows.cend() && *shown == row) return;
        TableRow& hidden = listRows_[row];
        if (hidden.selected) hidden.selected = false;
    };
    if (matches.reused) {
        for (const qsizetype row : std::as_const(shownRows_)) hideUnshown(row);
    } else {
        for (qsizetype row = 0; row < listRows_.size(); ++row) hideUnshown(row);
    }
    QList<TableRow> rows;
    rows.reserve(matches.rows.size());
    for (const qsizetype row : matches.rows) rows.append(std::as_const(listRows_)[row]);
    songRows_ = std::move(rows);
    shownRows_ = matches.rows;
}

// ---- Selection --------------------------------------------------------------------------------
