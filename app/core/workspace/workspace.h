#pragma once

// The workspace behind the main window: the song table's rows, the working setlist, selection,
// sorting, numbering and running times, and loading, saving and printing the setlist.

#include "library/library.h"
#include "platform/platform.h"
#include "session/session.h"
#include "setlists/curfew_plan.h"
#include "setlists/gig_settings.h"
#include "workspace/filled_columns.h"
#include "workspace/row_selection.h"
#include "workspace/setlist_history.h"
#include "workspace/song_filter.h"
#include "workspace/song_order.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One row of the song table or of the working setlist. A big library has a row per song, so the
// fields go from the widest down and leave no padding between them.
struct TableRow {
    explicit TableRow(SetlistItemPtr item) : item(std::move(item)) {}

    SetlistItemPtr item;
    // Planned clock times in seconds after the start day's midnight, with a start time only:
    // songs when they come on and go off, dividers when their section starts and ends,
    // instructions the moment they fall on.
    std::optional<qint64> clockStart;
    std::optional<qint64> clockEnd;
    qint64 sectionTime = 0;      // divider rows: running time of the section
    double sectionEnergy = 0.0;  // divider rows: mean energy of the songs with one
    std::optional<int> number;   // song number in the setlist; none elsewhere
    int sectionSongs = 0;        // divider rows: songs in the section
    bool selected = false;
    bool used = false;  // song-table rows: the song is in the working setlist
    // Setlist rows: a line that named a song whose file went away; like every line that names
    // no song, it has no number and counts for nothing.
    bool missing = false;
    // Song rows, when the set runs over its end time: the plan leaves this optional song out.
    bool dropSuggested = false;
};

// Which list the song table shows: all songs, a book or a stored setlist, by name.
enum class ListKind { allSongs, book, setlist };

struct SongList {
    ListKind kind = ListKind::allSongs;
    QString name;  // the book's or the setlist's; "" for all songs

    static SongList allSongs() { return {}; }
    static SongList book(const QString& name) { return {ListKind::book, name}; }
    static SongList setlist(const QString& name) { return {ListKind::setlist, name}; }
    bool operator==(const SongList&) const = default;
};
Q_DECLARE_METATYPE(ListKind)
Q_DECLARE_METATYPE(SongList)

// What a change of the workspace touched, for the screen: everything shows again after any of
// them; the columns of a table are measured again only when it holds other texts.
enum class WorkspaceChange : unsigned {
    songTableList = 0x1,  // the song table shows another list, or its list read again
    setlistLines = 0x2,   // the setlist's lines were added, removed, edited or replaced
    shown = 0x4,          // order, query, selection, marks, figures, name or start time
};
Q_DECLARE_FLAGS(WorkspaceChanges, WorkspaceChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(WorkspaceChanges)

// The refresh after a reload (workspace_refresh.cpp) changes the rows in place.
class Workspace;
enum class SetlistFileState;
namespace workspace_refresh {
SetlistFileState followLibrary(Workspace& workspace, const LibraryChanges& changes);
SetlistFileState compareWithFile(Workspace& workspace, const QByteArray& seenVersion);
void reloadWorkingSetlist(Workspace& workspace);
void relinkWorkingSetlist(Workspace& workspace);
}  // namespace workspace_refresh

class SongRelinker;
class WorkspaceSetUp;
struct PreparedRows;
class TextRanks;

class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(Session& session, UrlLauncher& urlLauncher);
    ~Workspace() override;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Session& session() const { return session_; }
    // The rows the song table shows: the shown list's rows that match the query, in its order.
    const QList<TableRow>& songRows() const { return songRows_; }
    const QList<TableRow>& setlistRows() const { return setlistRows_; }
    const QString& setlistName() const { return setlistName_; }
    // The working setlist has changes its file does not hold (or it has no file yet).
    bool hasUnsavedChanges() const { return setlistChanged_; }
    // The list the song table shows.
    const SongList& songList() const { return songList_; }
    int songCount() const { return songCount_; }
    qint64 runningTime() const { return runningTime_; }
    qint64 songTime() const { return songTime_; }
    // Songs of the setlist without a duration: the clock times count them as the length the
    // settings give, the running time as nothing.
    int undatedSongs() const { return undatedSongs_; }
    // When the working setlist starts, in minutes after midnight; none by default.
    std::optional<int> setlistStart() const { return setlistStart_; }
    // When it ends, in seconds after the start day's midnight; with a start time only.
    std::optional<qint64> setlistEnd() const { return setlistEnd_; }
    // When the set must be over, in minutes after midnight; none by default.
    std::optional<int> setlistEndTime() const { return setlistEndTime_; }
    // The plan against the end time, with a start and an end time only (workspace_gig.cpp).
    const std::optional<curfew_plan::Plan>& curfewPlan() const { return curfewPlan_; }
    Sort currentSort() const { return currentSort_; }
    // Every change of the working setlist below is a step here, except edits that change nothing.
    const SetlistHistory& history() const { return history_; }
    // Forgets every step (a kept setlist brought back at start-up begins a fresh history).
    void clearHistory();

    // The commands run while a batch lives make one change: `changed` is emitted once, when the
    // outermost batch ends, with all they touched. Every command is a batch of its own, so that
    // the commands it calls do not show a half-done state; a user action that takes several
    // commands makes one batch of them. A quiet batch announces nothing of what is done in it:
    // its owner shows the change itself (a reload keeps the focus and the scroll positions).
    class ChangeBatch {
    public:
        explicit ChangeBatch(Workspace& workspace, WorkspaceChanges what = {});
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;
        static ChangeBatch quiet(Workspace& workspace) { return ChangeBatch(workspace, true); }
        void add(WorkspaceChanges what) { workspace_.pendingChanges_ |= what; }

    private:
        ChangeBatch(Workspace& workspace, bool quiet);
        Workspace& workspace_;
        bool quiet_ = false;
        WorkspaceChanges before_;  // a quiet batch's: what was pending when it began
    };

    // Song table. The sort stays when another list is shown or the library is read again;
    // showing the shown list once more brings back its own order.
    void showAllSongs();
    void showList(const SongList& list);
    // The lists the selector offers: all songs, then the books, then the stored setlists.
    QList<SongList> getSelectorList() const;
    void checkUsed();
    // File names of the songs in the working setlist: what marks a song-table row used.
    QSet<QString> setlistSongNames() const;
    void sortSongs(Sort request);  // stable: equal keys keep their order

    // The song table's search. songRows() holds the rows of the shown list that match the query,
    // in the list's order; the rows it hides are unselected. The query stays when another list
    // is loaded or the library is read again, and applies to the new rows.
    void setSongQuery(const QString& query);
    const QString& songQuery() const { return sourceFilter_.query(); }
    bool isSongTableFiltered() const { return sourceFilter_.isActive(); }
    // Rows of the shown list, matching the query or not.
    int songListSize() const;

    // Selection. The anchors are where a Shift range starts in each table (-1 for none): a
    // press sets them, and every command that gives a table other rows or order (a list loaded,
    // sorted or searched, a setlist loaded, cleared, undone or its rows deleted) or unselects
    // it takes its anchor away.
    int songAnchor() const { return songAnchor_; }
    int setlistAnchor() const { return setlistAnchor_; }
    // A press on a row of the song table or the setlist; false when it changes nothing.
    bool pressSongRow(int index, RowPress press);
    bool pressSetlistRow(int index, RowPress press);
    // The arrow keys: the selection goes to `target`, or with `extend` (Shift) reaches there from
    // the anchor.
    void moveSongCursor(int target, bool extend);
    void moveSetlistCursor(int target, bool extend);
    bool selectSong(int index);
    bool unselectSong(int index);
    void selectSongsBetween(int a, int b);
    void unselectAllSongs();
    bool selectSetlistRow(int index);
    bool unselectSetlistRow(int index);
    void selectSetlistRowsBetween(int a, int b);
    void unselectAllSetlistRows();

    // Texts of every row of the shown list, hidden by the query or not, so that the columns keep
    // their widths while the user types.
    QStringList songTableTitles() const;
    // The short columns with something to show in the shown list, hidden by the query or not.
    FilledColumns songTableFilledColumns() const { return filledColumns(listRows_); }
    QStringList songTableArtists() const;
    QStringList setlistTableTitles() const;
    QStringList setlistTableArtists() const;

    // Working setlist
    void updateSetlistContent();
    void moveItem(int from, int to);  // `to` is the drop gap, counted before the row is taken out
    // Moves the selected setlist rows one place up (delta -1) or down (+1), together, the anchor
    // with them when it is one of them; false and nothing moved when none is selected or one of
    // them is already at that end.
    bool moveSelectedItems(int delta);
    // Appends the selected songs, or inserts them into the gap `at` (a drop from the song table).
    void addSelectedToList(std::optional<int> at = std::nullopt);
    void removeSelectedFromList();
    void addNonSong(int index, const QString& title, const QString& details, bool isDivider);
    void updateEntry(int index, const QString& title, const QString& details);
    // Sets or removes (nullopt) the start time and plans the clock times from it; a change
    // counts as an unsaved change of the setlist.
    void setStartTime(std::optional<int> minutes);
    // Sets the start and the end time together, as one step ("Set Start Time").
    void setSetlistTimes(std::optional<int> start, std::optional<int> end);
    // Tonight's settings of the entry at `index` (a song or a divider), as one step; settings
    // that change nothing make none.
    void setGigSettings(int index, const GigSettings& settings);
    void clearSetlist();
    void loadSetlist(const QString& name);
    // Writes the working setlist under `name` (or setlistName() when empty). Returns 0 when
    // written, -1 otherwise, with the reason in *errorText; on failure nothing changes.
    int saveSetlist(const QString& name = QString(), QString* errorText = nullptr);
    bool setlistExists(const QString& name) const;
    // Whether Save would replace a version of the working setlist's file that this window has
    // not seen: the file on disk is not what it last loaded or saved under that name.
    bool saveWouldReplaceUnseen() const;
    // The version of the setlist file of this name (setlist_store::setlistFileVersion) that
    // this window last loaded or saved; "" when it has seen none.
    QByteArray seenVersion(const QString& name) const { return seenVersions_.value(name); }
    // This window has seen `version` of the file: a kept setlist brought back after a restart.
    void setSeenVersion(const QString& name, const QByteArray& version);
    // The working setlist's file holds a version on disk this window has not taken in. It stays
    // so until the setlist is loaded again (Reload) or saved.
    void noteSetlistFileChanged() { changedOnDisk_.insert(setlistName_); }
    bool setlistFileChanged() const {
        return !setlistName_.isEmpty() && changedOnDisk_.contains(setlistName_);
    }
    // Whether the working setlist's file is the version this window last loaded or saved.
    bool setlistFileIsSeen() const;
    // Whether saving under the name replaces a stored setlist or any file on disk, so that Save
    // as asks first.
    bool saveWouldReplace(const QString& name) const;
    QStringList getSetlistNames() const;
    QString getSetlistTitle() const;

    // Goes up with every step recorded, undone or redone: whether the setlist has changed since
    // some other action (typing in the search field) tells which one Undo means.
    quint64 setlistSteps() const { return setlistSteps_; }
    // Undo and redo of the history's steps; false when there was nothing to take back or redo.
    bool undo();
    bool redo();
    // The working setlist as the history keeps it.
    SetlistState setlistState() const;
    // Shows `state` as the working setlist, as one step labelled `label` (a source switch
    // bringing back the setlist kept for that source).
    void replaceSetlist(const SetlistState& state, const QString& label);
    // Another source is shown: its working setlist `state` (the one kept for it) replaces this
    // one, and the history becomes the one that source had when it was left (none the first
    // time). This history waits for the return to `left`: a step of one library never puts its
    // rows into another's setlist, and the switch is no step.
    void enterSource(const QString& left, const QString& entered, const SetlistState& state);
    // After the library has been read again: the history's records point at the new library's,
    // by file name, so Undo never brings back songs of a load that is gone.
    void relinkHistory();

    // Printing: writes Setlists/output.html (0, or -1 with the reason) and opens it; false when
    // the desktop could not open it.
    int createHTML(QString* errorText = nullptr);
    bool openHTMLFile();
    // Where createHTML writes the page; "" without a source folder.
    QString htmlFilePath() const;

Q_SIGNALS:
    // After every change of the working setlist, its name or its mark (undo and save too).
    void setlistChanged();
    // After every command (or batch of them) that changed something the screen shows.
    void changed(WorkspaceChanges what);

private:
    friend SetlistFileState workspace_refresh::followLibrary(Workspace&, const LibraryChanges&);
    friend SetlistFileState workspace_refresh::compareWithFile(Workspace&, const QByteArray&);
    friend void workspace_refresh::reloadWorkingSetlist(Workspace&);
    friend void workspace_refresh::relinkWorkingSetlist(Workspace&);
    friend class WorkspaceSetUp;

    // Ends a change that started from `before`: an edit marks the setlist changed and becomes a
    // step unless the rows and the start time are what they were; a replacement keeps its own
    // name and mark.
    void commitEdit(const QString& label, SetlistState before);
    void commitReplacement(const QString& label, SetlistState before);
    void showState(const SetlistState& state);
    // Plans the set against its end time and marks the songs to drop.
    void planCurfew();
    // A source was removed or given another folder: the steps kept for its name go, the live
    // ones too when it is the source shown.
    void forgetSourceHistory(const QString& name);
    // A source was renamed: the steps kept for it follow the new name.
    void moveSourceHistory(const QString& from, const QString& to);
    // The working setlist becomes `state`, figures and marks included; nothing is recorded.
    void takeState(const SetlistState& state);
    // After a reload (workspace_refresh.cpp): the shown list read again in the user's order and
    // with the selection kept; the changed songs of a big list patched in; the setlist's records
    // pointed at the new library's.
    void refillShownList();
    void patchShownList(const LibraryChanges& changes);
    void relinkSetlistRows(SongRelinker& relinker);
    // Puts the whole list in the current sort and shows its matching rows.
    void sortListRows();
    // The ranks of the installed library's texts, when they are still its own and follow the
    // language; null otherwise.
    const TextRanks* sortRanks();
    // A live reload replaced `changes.previousSongs` of the library the ranks were made of.
    void patchSortRanks(const LibraryChanges& changes);
    // Fills the whole list behind the song table in the current sort and shows its matching rows.
    void setListRows(const QList<SetlistItemPtr>& items, bool songsOnly);
    // Copies the flags of the shown rows back into the whole list.
    void takeBackSourceRows();
    // Unfiltered, the shown rows and the whole list are one shared list until either is written.
    bool shownRowsShareList() const;
    // Every change of the whole list (other rows, another order) ends here, which drops what the
    // search held of the list before.
    void showMatchingRows();
    void showRows(const SongFilter::Matches& matches);

    // While the song table's selection is written: unfiltered, the shown rows are the list's only
    // owner meanwhile, so that setting a flag copies no row, and share it again after.
    class ShownRowsWrite {
    public:
        explicit ShownRowsWrite(Workspace& workspace);
        ~ShownRowsWrite();
        ShownRowsWrite(const ShownRowsWrite&) = delete;
        ShownRowsWrite& operator=(const ShownRowsWrite&) = delete;

    private:
        Workspace& workspace_;
        bool shared_;
    };

    RowSelection songSide() { return {songRows_, songAnchor_}; }
    RowSelection setlistSide() { return {setlistRows_, setlistAnchor_}; }
    // After a reload a Shift range may not start past the last row.
    void clampAnchors();

    // Takes the file of this name as it is on disk now as seen.
    void seeFileNow(const QString& name);

    Session& session_;
    UrlLauncher& urlLauncher_;
    QList<TableRow> songRows_;
    QList<TableRow> setlistRows_;
    QString setlistName_;
    bool setlistChanged_ = false;
    SongList songList_;
    int songCount_ = 0;
    qint64 runningTime_ = 0;
    qint64 songTime_ = 0;
    int undatedSongs_ = 0;
    std::optional<int> setlistStart_;
    std::optional<qint64> setlistEnd_;
    std::optional<int> setlistEndTime_;
    std::optional<curfew_plan::Plan> curfewPlan_;
    Sort currentSort_ = Sort::original;
    SetlistHistory history_;
    int songAnchor_ = -1;
    int setlistAnchor_ = -1;
    QHash<QString, QByteArray> seenVersions_;
    QSet<QString> changedOnDisk_;
    quint64 setlistSteps_ = 0;
    QHash<QString, SetlistHistory> otherSourcesHistory_;  // by source name
    QList<QMetaObject::Connection> sourceWatch_;
    SongFilter sourceFilter_;
    QList<TableRow> listRows_;
    QList<qsizetype> shownRows_;  // for each row of songRows_, its index in listRows_
    // The all-songs rows of the newest library a load scanned, built on the load's thread.
    std::shared_ptr<PreparedRows> preparedRows_;
    // Taken from there when the library they were made of is first sorted, for as long as it is
    // installed (or patched by a live reload): Library::installs then.
    std::shared_ptr<TextRanks> sortRanks_;
    quint64 sortRanksInstall_ = 0;
    int batchDepth_ = 0;
    WorkspaceChanges pendingChanges_;
};
