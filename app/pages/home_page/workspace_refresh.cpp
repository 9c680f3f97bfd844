/*
 * Brings the song table and the working setlist back in line after the library has been reloaded.
 * followLibrary settles the setlist rows first, by reloading or relinking them, then refills the
 * song table if its content may have changed, and ends with checkUsed and updateSetlistContent,
 * which need both tables in their new state. Loading replaces the rows, so selection and sort
 * order are carried across as text keys: taken before the load, looked up after it.
 */
#include "pages/home_page/workspace_refresh.h"

#include "services/song_relink.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Names the same content across loads, where the records themselves are new.
QString rowKey(const SetlistItem& item) {
    // The prefix keeps rows of different sorts apart: a song file, a divider and a plain item all
    // called "Amen" give "S:Amen", "D:Amen" and "I:Amen". Two rows with the same key can't be told
    // apart, so selecting one of them selects both after a reload.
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
    // Without keys the flags stay as the load left them; otherwise every row's flag is
    // overwritten, not just set.
    if (keys.isEmpty()) return;
    for (ListViewItem& row : rows) row.selected = keys.contains(rowKey(*row.item));
}

QString listValueOf(const HomePageManager& hpm) {
    switch (hpm.sourceListKind) {
        case 1:
            return QStringLiteral("Book\\") + hpm.sourceListName;
        case 2:
            return hpm.sourceListName;
        default:
            return QString();
    }
}

// Refills the song table with the list it shows, in the order the user sorted it: rows still
// there keep their order among equal keys, new rows go where the sort puts them.
void refillSongTable(HomePageManager& hpm) {
    const QSet<QString> selected = selectedKeys(hpm.sourceRows);
    const Sort sort = hpm.currentSort;
    QHash<QString, int> oldPosition;
    if (sort != Sort::original) {
        oldPosition.reserve(hpm.sourceRows.size());
        for (int i = 0; i < hpm.sourceRows.size(); ++i) {
            // A file name that occurs twice keeps the position of its last row, since insert
            // overwrites.
            oldPosition.insert(hpm.sourceRows[i].item->fileName, i);
        }
    }
    hpm.loadSource(listValueOf(hpm));
    if (sort != Sort::original) {
        const auto position = [&oldPosition](const ListViewItem& row) {
            // Rows that were not there before all get the largest position, so they follow the old
            // ones and, the sort being stable, stay in load order among themselves.
            return oldPosition.value(row.item->fileName, std::numeric_limits<int>::max());
        };
        // Has to run before sourceSort: it restores the order that ties start from.
        std::stable_sort(hpm.sourceRows.begin(), hpm.sourceRows.end(),
                         [&position](const ListViewItem& a, const ListViewItem& b) {
                             return position(a) < position(b);
                         });
        // The requests toggle tempo and energy; start from the state that yields `sort`.
        switch (sort) {
            case Sort::title:
                hpm.sourceSort(Sort::title);
                break;
            case Sort::artist:
                hpm.sourceSort(Sort::artist);
                break;
            case Sort::tempoInc:
            case Sort::tempoDec:
                // For tempoDec the state is set to tempoInc, so that the tempo request flips it to
                // tempoDec; for tempoInc it starts from original.
                hpm.currentSort = sort == Sort::tempoDec ? Sort::tempoInc : Sort::original;
                hpm.sourceSort(Sort::tempo);
                break;
            case Sort::energyInc:
            case Sort::energyDec:
                hpm.currentSort = sort == Sort::energyDec ? Sort::energyInc : Sort::original;
                hpm.sourceSort(Sort::energy);
                break;
            default:
                break;
        }
    }
    reselect(hpm.sourceRows, selected);
}

// Whether any setlist row holds a record the reload may have replaced.
bool touchesSetlist(const HomePageManager& hpm, const LibraryChanges& changes) {
    return std::any_of(hpm.setlistRows.cbegin(), hpm.setlistRows.cend(),
                       [&changes](const ListViewItem& row) {
                           const SetlistItem& item = *row.item;
                           return item.bareLine ||
                                  (item.isSong() && changes.songs.contains(item.fileName));
                       });
}

void relinkSetlistRows(HomePageManager& hpm) {
    SongRelinker relinker(hpm.dataManager.getAllSongs()->items);
    relinker.relinkRows(hpm.setlistRows);
}

}  // namespace

namespace workspace_refresh {

SetlistFileState followLibrary(HomePageManager& hpm, const LibraryChanges& changes) {
    SetlistFileState state = SetlistFileState::unchanged;
    const bool ownFileChanged =
        !hpm.setlistName.isEmpty() && changes.setlists.contains(hpm.setlistName);
    // Tested before the reload branch, because a setlist that is gone can't be loaded. The rows
    // are kept and marked as changed.
    if (ownFileChanged && !hpm.dataManager.setlistExists(hpm.setlistName)) {
        // Nothing on disk holds these rows any more; saving brings the file back.
        relinkSetlistRows(hpm);
        hpm.setlistChanged = true;
        state = SetlistFileState::removed;
    } else if (ownFileChanged && !hpm.setlistChanged) {
        reloadWorkingSetlist(hpm);
        state = SetlistFileState::reloaded;
    } else {
        // Unsaved edits win over the new file: the rows stay and the caller learns of the conflict
        // from the state.
        if (ownFileChanged) state = SetlistFileState::changedWhileEdited;
        if (touchesSetlist(hpm, changes)) relinkSetlistRows(hpm);
    }

    const bool shownListChanged =
        hpm.sourceListKind == 2 && changes.setlists.contains(hpm.sourceListName);
    if (!changes.songs.isEmpty() || shownListChanged) refillSongTable(hpm);
    hpm.checkUsed();
    hpm.updateSetlistContent();
    return state;
}

void reloadWorkingSetlist(HomePageManager& hpm) {
    if (hpm.setlistName.isEmpty() || !hpm.dataManager.setlistExists(hpm.setlistName)) return;
    // Must be read before loadSetlist replaces the rows.
    const QSet<QString> selected = selectedKeys(hpm.setlistRows);
    hpm.loadSetlist(hpm.setlistName);
    reselect(hpm.setlistRows, selected);
}

void relinkWorkingSetlist(HomePageManager& hpm) {
    relinkSetlistRows(hpm);
    hpm.checkUsed();
    hpm.updateSetlistContent();
}

}  // namespace workspace_refresh
