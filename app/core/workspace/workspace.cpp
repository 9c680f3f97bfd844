/*
 * Edits the working setlist, handles selection in both tables, and loads, saves and prints. A
 * typical edit opens a ChangeBatch, takes the state before, changes the rows, has
 * updateSetlistContent() work out numbers and times again, and hands the earlier state to
 * commitEdit() or commitReplacement(). Batches nest, and the outermost one sends changed() once
 * with all that was gathered. Writes to the shown songs go through a ShownRowsWrite, which keeps
 * the list behind them in step. A save touches the library, the name and the history only after
 * the file has been written.
 */
#include "workspace/workspace.h"

#include "workspace/prepared_rows.h"

#include "setlists/clock_times.h"
#include "setlists/print_page.h"
#include "setlists/setlist_store.h"
#include "util/saturating.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// Dividers and instructions of a stored setlist as records of their own, so that editing them
// in the working setlist leaves the stored copy as it was saved. Songs stay shared.
QList<SetlistItemPtr> withOwnNonSongs(const QList<SetlistItemPtr>& items) {
    QList<SetlistItemPtr> copy;
    copy.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        copy.append(item->isSong() ? item : std::make_shared<SetlistItem>(*item));
    }
    return copy;
}

// A title is one line of the setlist file; a line break typed or pasted into it would make the
// file read back as other entries.
QString oneLine(const QString& title) {
    QString line;
    line.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        // The first half of a CR LF pair is dropped, so "A\r\nB" becomes "A B" with one space,
        // while two separate line feeds give two.
        if (c == u'\r' && i + 1 < title.size() && title[i + 1] == u'\n') continue;
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
                               c == QChar::ParagraphSeparator || c == QChar(0x85);
        line += lineBreak ? QChar(u' ') : c;
    }
    return line;
}

bool validIndex(const QList<TableRow>& rows, int index) {
    return index >= 0 && index < rows.size();
}

QStringList textsOf(const QList<TableRow>& rows, QString SetlistItem::*field) {
    QStringList texts;
    texts.reserve(rows.size());
    for (const TableRow& row : rows) texts.append((*row.item).*field);
    return texts;
}

}  // namespace

Workspace::Workspace(Session& session, UrlLauncher& urlLauncher)
    : session_(session),
      urlLauncher_(urlLauncher),
      preparedRows_(std::make_shared<PreparedRows>()) {
    // The preparer shares ownership of the prepared rows and does not capture `this`, so it never
    // reaches into the workspace itself.
    session_.setLoadPreparer([prepared = preparedRows_](const LoadedLibrary& library) {
        // Rows for an empty list cost nothing to make where they are shown.
        if (library.status == 0 && !library.source.allSongs->items.isEmpty()) {
            prepared->prepare(library.source.allSongs->items);
        }
    });
    // Connections to a lambda without a context object do not end with the workspace. They are
    // kept so that the destructor can cut them before `this` dangles.
    sourceWatch_ = {
        QObject::connect(&session_, &Session::sourceRetired,
                         [this](const QString& name) { forgetSourceHistory(name); }),
        QObject::connect(
            &session_, &Session::sourceRenamed,
            [this](const QString& from, const QString& to) { moveSourceHistory(from, to); }),
    };
}

Workspace::~Workspace() {
    // The session is only referenced here and may live on, so it must not keep a preparer of a
    // workspace that is gone.
    session_.setLoadPreparer(nullptr);
    for (const QMetaObject::Connection& connection : sourceWatch_) {
        QObject::disconnect(connection);
    }
}

// ---- Changes ----------------------------------------------------------------------------------

Workspace::ChangeBatch::ChangeBatch(Workspace& workspace, WorkspaceChanges what)
    : workspace_(workspace) {
    // Every batch raises the depth, nested ones too, and only the one that brings it back to 0
    // sends the signal. A method may therefore call others that open batches of their own.
    ++workspace_.batchDepth_;
    add(what);
}

Workspace::ChangeBatch::ChangeBatch(Workspace& workspace, bool quiet)
    : workspace_(workspace), quiet_(quiet), before_(workspace.pendingChanges_) {
    ++workspace_.batchDepth_;
}

Workspace::ChangeBatch::~ChangeBatch() {
    // A quiet batch puts back what was pending when it began: changes gathered inside it are
    // forgotten, those of an outer batch stay. This has to come before the depth test, where a
    // nested batch returns.
    if (quiet_) workspace_.pendingChanges_ = before_;
    if (--workspace_.batchDepth_ > 0) return;
    // Emptied before the signal goes out, so a receiver that makes another edit starts from
    // nothing pending and its batch sends a signal of its own.
    const WorkspaceChanges what = std::exchange(workspace_.pendingChanges_, {});
    if (what) Q_EMIT workspace_.changed(what);
}

void Workspace::clearHistory() {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    history_.clear();
}

// ---- Song table -------------------------------------------------------------------------------

Workspace::ShownRowsWrite::ShownRowsWrite(Workspace& workspace)
    : workspace_(workspace), shared_(workspace.shownRowsShareList()) {
    // While both lists share their data, the first write to songRows_ would copy all of it.
    // Letting go of listRows_ first takes that share away. Until the destructor runs listRows_ is
    // empty, so nothing within the scope may read it, as songTableTitles() does.
    if (shared_) workspace_.listRows_ = {};
}

Workspace::ShownRowsWrite::~ShownRowsWrite() {
    // Hands the written rows back, selection included, by sharing them again rather than copying
    // them.
    if (shared_) workspace_.listRows_ = workspace_.songRows_;
}

bool Workspace::pressSongRow(int index, RowPress press) {
    ChangeBatch batch(*this);
    // Declared after the batch and so destroyed before it: listRows_ is filled again by the time
    // changed() is sent. The other methods that hold both rely on the same order.
    const ShownRowsWrite write(*this);
    if (!row_selection::press(songSide(), setlistSide(), index, press)) return false;
    // Added only once the press was taken; a refused one leaves this batch empty.
    batch.add(WorkspaceChange::shown);
    return true;
}

bool Workspace::pressSetlistRow(int index, RowPress press) {
    ChangeBatch batch(*this);
    // The press is given the song side as well, so the song rows need the guard although a setlist
    // row was pressed.
    const ShownRowsWrite write(*this);
    if (!row_selection::press(setlistSide(), songSide(), index, press)) return false;
    batch.add(WorkspaceChange::shown);
    return true;
}

void Workspace::moveSongCursor(int target, bool extend) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    row_selection::moveTo(songSide(), setlistSide(), target, extend);
}

void Workspace::moveSetlistCursor(int target, bool extend) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    row_selection::moveTo(setlistSide(), songSide(), target, extend);
}

void Workspace::clampAnchors() {
    // An anchor at or past the end of its table becomes -1, which stands for no anchor.
    if (songAnchor_ >= songRows_.size()) songAnchor_ = -1;
    if (setlistAnchor_ >= setlistRows_.size()) setlistAnchor_ = -1;
}

bool Workspace::selectSong(int index) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    return row_selection::select(songRows_, index, true);
}

bool Workspace::unselectSong(int index) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    return row_selection::select(songRows_, index, false);
}

void Workspace::selectSongsBetween(int a, int b) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    row_selection::selectBetween(songRows_, a, b);
}

void Workspace::unselectAllSongs() {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const ShownRowsWrite write(*this);
    row_selection::unselectAll(songRows_);
    songAnchor_ = -1;
}

bool Workspace::selectSetlistRow(int index) {
    // Only the setlist rows are written here, so no ShownRowsWrite is needed.
    ChangeBatch batch(*this, WorkspaceChange::shown);
    return row_selection::select(setlistRows_, index, true);
}

bool Workspace::unselectSetlistRow(int index) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    return row_selection::select(setlistRows_, index, false);
}

void Workspace::selectSetlistRowsBetween(int a, int b) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    row_selection::selectBetween(setlistRows_, a, b);
}

void Workspace::unselectAllSetlistRows() {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    row_selection::unselectAll(setlistRows_);
    setlistAnchor_ = -1;
}

QStringList Workspace::songTableTitles() const {
    return textsOf(listRows_, &SetlistItem::title);
}

QStringList Workspace::songTableArtists() const {
    return textsOf(listRows_, &SetlistItem::artist);
}

QStringList Workspace::setlistTableTitles() const {
    return textsOf(setlistRows_, &SetlistItem::title);
}

QStringList Workspace::setlistTableArtists() const {
    return textsOf(setlistRows_, &SetlistItem::artist);
}

// ---- Working setlist --------------------------------------------------------------------------

void Workspace::updateSetlistContent() {
    // Works everything out anew from the rows: top down for numbers and totals, then bottom up for
    // the sections, then the clock times. Call it after any change to the rows or the start time
    // and before the edit is committed.
    ChangeBatch batch(*this, WorkspaceChange::shown);
    // Read afresh each time so that a change on the settings screen shows at the next edit. A
    // negative time around songs would take time away from them.
    const qint64 timeBetween = std::max<qint64>(0, session_.settings.timeBetween);
    const bool resetNumbers = session_.settings.resetNumbersPerSection;

    songCount_ = 0;
    runningTime_ = 0;
    songTime_ = 0;
    undatedSongs_ = 0;
    int nextNumber = 1;
    for (TableRow& row : setlistRows_) {
        const SetlistItem& item = *row.item;
        // A row whose song went away keeps no number it had as a song.
        row.number.reset();
        row.missing = session_.library.isMissingSong(item);
        if (item.isInstruction) continue;
        if (item.isDivider) {
            // Two songs under each of two dividers are numbered 1, 2, 1, 2 with the reset and 1,
            // 2, 3, 4 without it.
            if (resetNumbers) nextNumber = 1;
            continue;
        }
        row.number = nextNumber++;
        ++songCount_;
        // A duration of 0 means that the song gives no length. It still gets a number and the time
        // around it.
        if (item.duration == 0) ++undatedSongs_;
        // Songs of 200 s and 180 s with 10 s around each give a running time of 400 s and a song
        // time of 380 s.
        runningTime_ = saturating::add(runningTime_, saturating::add(item.duration, timeBetween));
        songTime_ = saturating::add(songTime_, item.duration);
    }

    // Bottom up, so each divider collects exactly the songs down to the next divider.
    int sectionSongs = 0;
    // Songs above the first divider belong to no section; what is gathered for them is dropped
    // when the loop ends.
    qint64 sectionTime = 0;
    double energySum = 0.0;
    int songsWithEnergy = 0;
    for (auto it = setlistRows_.rbegin(); it != setlistRows_.rend(); ++it) {
        TableRow& row = *it;
        const SetlistItem& item = *row.item;
        if (item.isInstruction) continue;
        if (item.isDivider) {
            row.sectionSongs = sectionSongs;
            row.sectionTime = sectionTime;
            // The average leaves out songs without an energy: 4, 0 and 2 give 6 / 2 = 3. A section
            // without any energy gets 0 instead of a division by zero.
            row.sectionEnergy = songsWithEnergy > 0 ? energySum / songsWithEnergy : 0.0;
            sectionSongs = 0;
            sectionTime = 0;
            energySum = 0.0;
            songsWithEnergy = 0;
            continue;
        }
        ++sectionSongs;
        sectionTime = saturating::add(sectionTime, saturating::add(item.duration, timeBetween));
        energySum += double(item.energy);
        if (item.energy > 0) ++songsWithEnergy;
    }

    // Uses the same time between songs as the totals above, and sets the end before planCurfew()
    // runs.
    setlistEnd_ = clock_times::apply(setlistRows_, setlistStart_, timeBetween,
                                     session_.settings.undatedSongLength);
    planCurfew();
}

void Workspace::moveItem(int from, int to) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    const int count = int(setlistRows_.size());
    // `to` names a gap between rows, not a row, so the row count itself is valid and means after
    // the last row.
    if (from < 0 || from >= count || to < 0 || to > count) return;
    SetlistState before = setlistState();
    TableRow row = setlistRows_.takeAt(from);
    // Taking the row out moves every later gap up by one. In A B C D, moving row 0 to gap 2
    // inserts at 1 and gives B A C D, with A still in front of C.
    setlistRows_.insert(from < to ? to - 1 : to, std::move(row));
    updateSetlistContent();
    commitEdit(QStringLiteral("Move"), std::move(before));
}

bool Workspace::moveSelectedItems(int delta) {
    ChangeBatch batch(*this);
    QList<int> selected;
    for (int i = 0; i < setlistRows_.size(); ++i) {
        if (setlistRows_[i].selected) selected.append(i);
    }
    if (selected.isEmpty() || (delta != -1 && delta != 1)) return false;
    // The indexes are ascending, so the first or last one tells whether the selection touches the
    // edge. Then no row moves at all, not even those with room left, which keeps the distances
    // between selected rows.
    if (delta < 0 ? selected.first() == 0 : selected.last() == setlistRows_.size() - 1) {
        return false;
    }
    SetlistState before = setlistState();
    if (setlistAnchor_ >= 0 && setlistAnchor_ < setlistRows_.size() &&
        setlistRows_[setlistAnchor_].selected) {
        // The anchor follows its row, but only if that row is among those moving.
        setlistAnchor_ += delta;
    }
    // Each selected row trades places with its neighbour, nearest the moving end first, so a
    // block of selected rows moves as one and unselected rows hop over it.
    if (delta < 0) {
        // With B and C selected in A B C D, moving up gives B A C D and then B C A D. Starting
        // from C would swap the two selected rows with each other instead.
        for (int i : selected) setlistRows_.swapItemsAt(i, i - 1);
    } else {
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            setlistRows_.swapItemsAt(*it, *it + 1);
        }
    }
    updateSetlistContent();
    commitEdit(QStringLiteral("Move"), std::move(before));
    // Reported only here, as the early returns above have changed nothing.
    batch.add(WorkspaceChange::shown);
    return true;
}

void Workspace::addSelectedToList(std::optional<int> at) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    SetlistState before = setlistState();
    int added = 0;
    // Without a position the songs go to the end; one out of range is pulled to the nearest end of
    // the list.
    const int gap = at ? std::clamp(*at, 0, int(setlistRows_.size())) : int(setlistRows_.size());
    {
        // The block ends the guard before the calls below, so they find listRows_ filled again.
        const ShownRowsWrite write(*this);
        for (TableRow& row : songRows_) {
            if (!row.selected) continue;
            // Counting on from the gap keeps the order of the song table: two songs added at gap 3
            // land at 3 and 4. A song already in the setlist is added again.
            setlistRows_.insert(gap + added, TableRow(row.item));
            row.selected = false;
            ++added;
        }
    }
    checkUsed();
    updateSetlistContent();
    commitEdit(added == 1 ? QStringLiteral("Add Song") : QStringLiteral("Add Songs"),
               std::move(before));
}

void Workspace::removeSelectedFromList() {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    // Removing rows shifts those below, so a kept anchor could point at another row.
    setlistAnchor_ = -1;
    SetlistState before = setlistState();
    setlistRows_.removeIf([](const TableRow& row) { return row.selected; });
    checkUsed();
    updateSetlistContent();
    commitEdit(QStringLiteral("Delete"), std::move(before));
}

void Workspace::addNonSong(int index, const QString& title, const QString& details,
                           bool isDivider) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    if (title.isEmpty()) return;
    SetlistState before = setlistState();
    // A negative index puts the entry at the top, one past the end puts it last.
    const int at = std::clamp(index, 0, int(setlistRows_.size()));
    setlistRows_.insert(at, TableRow(SetlistItem::nonSong(oneLine(title), details, isDivider)));
    updateSetlistContent();
    commitEdit(isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
               std::move(before));
}

void Workspace::updateEntry(int index, const QString& title, const QString& details) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    if (!validIndex(setlistRows_, index)) return;
    const SetlistItemPtr& item = setlistRows_[index].item;
    if (item->isSong()) return;
    const QString line = oneLine(title);
    // Compared after the line breaks are gone, so a title that differs only by them makes no undo
    // step.
    if (item->title == line && item->comment == details) return;
    SetlistState before = setlistState();
    // A new record rather than an edit in place: the old one stays as it was for the undo steps,
    // and the stored setlist keeps its texts until the next save.
    auto edited = std::make_shared<SetlistItem>(*item);
    // A line that named a song and was rewritten by hand is the user's note from now on.
    if (edited->title != line) edited->bareLine = false;
    edited->title = line;
    edited->comment = details;
    // Read before the move below, which leaves `edited` empty.
    const bool divider = edited->isDivider;
    setlistRows_[index].item = std::move(edited);
    commitEdit(divider ? QStringLiteral("Edit Divider") : QStringLiteral("Edit Instruction"),
               std::move(before));
}

void Workspace::setStartTime(std::optional<int> minutes) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    // Setting the time it already has makes no undo step.
    if (minutes == setlistStart_) return;
    SetlistState before = setlistState();
    setlistStart_ = minutes;
    // An end time plans nothing without a start.
    if (!minutes) setlistEndTime_.reset();
    updateSetlistContent();
    commitEdit(QStringLiteral("Set Start Time"), std::move(before));
}

void Workspace::clearSetlist() {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    setlistAnchor_ = -1;
    SetlistState before = setlistState();
    setlistRows_ = QList<TableRow>();
    setlistName_.clear();
    setlistStart_.reset();
    setlistEnd_.reset();
    setlistEndTime_.reset();
    curfewPlan_.reset();
    runningTime_ = 0;
    songTime_ = 0;
    songCount_ = 0;
    setlistChanged_ = false;
    // A replacement, not an edit: a later save under some name must not rename the steps of the
    // setlist that was cleared.
    commitReplacement(QStringLiteral("Clear"), std::move(before));
}

void Workspace::loadSetlist(const QString& name) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    setlistAnchor_ = -1;
    const SetlistPtr stored = session_.getSetlist(name);
    // Returns before any row is touched, so the working setlist stays and no undo step is made.
    if (stored->name.isEmpty()) return;
    SetlistState before = setlistState();
    fillRows(setlistRows_, withOwnNonSongs(stored->items), false);
    setlistName_ = name;
    setlistStart_ = stored->startTime;
    setlistEndTime_ = stored->endTime;
    checkUsed();
    updateSetlistContent();
    setlistChanged_ = false;
    // Remembers the file as it is at loading, which saveWouldReplaceUnseen() later compares with
    // the one on disk.
    seeFileNow(name);
    commitReplacement(QStringLiteral("Load"), std::move(before));
}

int Workspace::saveSetlist(const QString& name, QString* errorText) {
    // Nothing changes when nothing was written.
    ChangeBatch batch(*this);
    // An empty name saves under the current one; any other name works as "Save as" and becomes the
    // current name once the file is written.
    const QString usedName = name.isEmpty() ? setlistName_ : name;
    if (usedName.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("The setlist has no name");
        return -1;
    }

    auto setlist = std::make_shared<Setlist>();
    setlist->name = usedName;
    setlist->startTime = setlistStart_;
    setlist->endTime = setlistEndTime_;
    setlist->items.reserve(setlistRows_.size());
    for (const TableRow& row : setlistRows_) setlist->items.append(row.item);
    // The library keeps what was written; later edits of the working rows are not saved yet.
    setlist->items = withOwnNonSongs(setlist->items);

    QString reason;
    // Written before the session is told, so a failed write leaves the library's copy as it was.
    const int result = setlist_store::saveSetlist(session_.currentSourcePath, *setlist, &reason);
    if (result != 0) {
        // Nothing was written, so the name and the unsaved-changes mark must keep telling the
        // truth about the file on disk.
        if (reason.isEmpty()) reason = QStringLiteral("The setlist could not be saved");
        if (errorText) *errorText = reason;
        return -1;
    }

    session_.saveSetlist(setlist);
    // Name and mark are set before setlistState() is taken below, since the history renames its
    // steps to the name it finds in that state.
    setlistName_ = usedName;
    setlistChanged_ = false;
    seeFileNow(usedName);
    // The working rows, not the library's copies: undoing back to them clears the mark.
    history_.saved(setlistState());
    // Sent at once, while changed() waits for the end of the batch; receivers hear of this one
    // first.
    Q_EMIT setlistChanged();
    batch.add(WorkspaceChange::shown);
    return 0;
}

bool Workspace::setlistExists(const QString& name) const {
    return session_.setlistExists(name);
}

bool Workspace::saveWouldReplaceUnseen() const {
    if (setlistName_.isEmpty()) return false;
    // If version A was seen at loading and the file now has version B, a save would overwrite
    // something not seen. A name without a remembered version has an empty one, so any existing
    // file counts as unseen.
    const QByteArray onDisk =
        setlist_store::setlistFileVersion(session_.currentSourcePath, setlistName_);
    // A file that has gone holds nothing to lose.
    return !onDisk.isEmpty() && onDisk != seenVersions_.value(setlistName_);
}

bool Workspace::setlistFileIsSeen() const {
    // Not simply the opposite of saveWouldReplaceUnseen(): for a file that was seen and has since
    // gone, both are false.
    return !setlistName_.isEmpty() &&
           setlist_store::setlistFileVersion(session_.currentSourcePath, setlistName_) ==
               seenVersions_.value(setlistName_);
}

void Workspace::setSeenVersion(const QString& name, const QByteArray& version) {
    if (name.isEmpty()) return;
    // The version comes from the caller and the file is not read; unlike seeFileNow(), this leaves
    // changedOnDisk_ alone.
    seenVersions_.insert(name, version);
}

void Workspace::seeFileNow(const QString& name) {
    // After a save this must follow the write, or the setlist's own new file would later look like
    // someone else's change.
    seenVersions_.insert(name, setlist_store::setlistFileVersion(session_.currentSourcePath, name));
    changedOnDisk_.remove(name);
}

bool Workspace::saveWouldReplace(const QString& name) const {
    // Either is enough: a file can lie in the folder without the library knowing it.
    return session_.setlistExists(name) ||
           setlist_store::setlistFileExists(session_.currentSourcePath, name);
}

QStringList Workspace::getSetlistNames() const {
    return session_.getSetlistNames();
}

QString Workspace::getSetlistTitle() const {
    // A new setlist with songs in it is unsaved work as much as a named one.
    const QString name = setlistName_.isEmpty() ? QStringLiteral("<New Setlist>") : setlistName_;
    return setlistChanged_ ? name + QStringLiteral(" \u2022") : name;
}

// ---- Showing a state (the undo steps are in workspace_history.cpp) --------------------------

void Workspace::takeState(const SetlistState& state) {
    // The rows are new ones: an anchor would point at some other row.
    setlistAnchor_ = -1;
    // Records no undo step itself. The start time has to be in place before updateSetlistContent()
    // at the end, which plans the clock times from it.
    fillRows(setlistRows_, state.items, false);
    setlistName_ = state.name;
    setlistChanged_ = state.changed;
    setlistStart_ = state.start;
    setlistEndTime_ = state.end;
    checkUsed();
    updateSetlistContent();
}

// ---- Printing ---------------------------------------------------------------------------------

int Workspace::createHTML(QString* errorText) {
    const QString title = setlistName_.isEmpty() ? QStringLiteral("New Setlist") : setlistName_;
    const QString page = print_page::createHTML(
        title, setlistRows_, session_.settings.timeBetween, session_.showColors,
        session_.settings.printClockTimes, session_.settings.undatedSongLength);
    return setlist_store::saveHTMLFile(session_.currentSourcePath, page, errorText);
}

bool Workspace::openHTMLFile() {
    const QString path = htmlFilePath();
    // Without a source folder there is no page to open, and nothing is launched.
    if (path.isEmpty()) return false;
    return urlLauncher_.launch(QUrl::fromLocalFile(path));
}

QString Workspace::htmlFilePath() const {
    const QString folder = session_.currentSourcePath;
    // An empty folder gives an empty path, the sign openHTMLFile() tests for.
    return folder.isEmpty() ? QString() : setlist_store::htmlFilePath(folder);
}
