#include "pages/home_page/home_page_logic.h"

#include "services/clock_times.h"
#include "services/create_html.h"
#include "services/file_operations.h"
#include "services/saturating.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace {

const QString kBookPrefix = QStringLiteral("Book\\");

// Fills `rows` with one fresh row per record, so no selection or mark carries over.
void fillRows(QList<ListViewItem>& rows, const QList<SetlistItemPtr>& items, bool songsOnly) {
    QList<ListViewItem> fresh;
    fresh.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        if (songsOnly && !item->isSong()) continue;
        fresh.append(ListViewItem(item));
    }
    rows = std::move(fresh);
}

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
        if (c == u'\r' && i + 1 < title.size() && title[i + 1] == u'\n') continue;
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
                               c == QChar::ParagraphSeparator || c == QChar(0x85);
        line += lineBreak ? QChar(u' ') : c;
    }
    return line;
}

bool validIndex(const QList<ListViewItem>& rows, int index) {
    return index >= 0 && index < rows.size();
}

bool select(QList<ListViewItem>& rows, int index, bool selected) {
    if (validIndex(rows, index)) rows[index].selected = selected;
    return selected;
}

void selectBetween(QList<ListViewItem>& rows, int a, int b) {
    const int first = std::max(0, std::min(a, b));
    const int last = std::min(int(rows.size()) - 1, std::max(a, b));
    for (int i = first; i <= last; ++i) rows[i].selected = true;
}

void unselectAll(QList<ListViewItem>& rows) {
    for (ListViewItem& row : rows) row.selected = false;
}

QStringList textsOf(const QList<ListViewItem>& rows, QString SetlistItem::*field) {
    QStringList texts;
    texts.reserve(rows.size());
    for (const ListViewItem& row : rows) texts.append((*row.item).*field);
    return texts;
}

// Stable, so that rows with equal keys stay where the previous order put them and repeated
// header clicks never shuffle the table.
template <class Key>
void sortRows(QList<ListViewItem>& rows, Key SetlistItem::*key, bool descending) {
    std::stable_sort(rows.begin(), rows.end(),
                     [key, descending](const ListViewItem& a, const ListViewItem& b) {
                         const Key& left = (*a.item).*key;
                         const Key& right = (*b.item).*key;
                         return descending ? right < left : left < right;
                     });
}

}  // namespace

bool keySortsBefore(const SetlistItem& a, const SetlistItem& b) {
    if (a.key.isEmpty() || b.key.isEmpty()) return !a.key.isEmpty() && b.key.isEmpty();
    return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
}

HomePageManager::HomePageManager(GlobalDataManager& dataManager, UrlLauncher& urlLauncher)
    : dataManager(dataManager), urlLauncher_(urlLauncher) {
    sourceWatch_ = {
        QObject::connect(&dataManager, &GlobalDataManager::sourceRetired,
                         [this](const QString& name) { forgetSourceHistory(name); }),
        QObject::connect(
            &dataManager, &GlobalDataManager::sourceRenamed,
            [this](const QString& from, const QString& to) { moveSourceHistory(from, to); }),
    };
}

HomePageManager::~HomePageManager() {
    for (const QMetaObject::Connection& connection : sourceWatch_) {
        QObject::disconnect(connection);
    }
}

// ---- Song table -------------------------------------------------------------------------------

void HomePageManager::loadSourceAll() {
    setListRows(dataManager.getAllSongs()->items, false);
    sourceListName.clear();
    sourceListKind = 0;
    currentSort = Sort::original;
}

void HomePageManager::loadSource(const QString& listValue) {
    QString listName;
    int kind = 0;
    if (listValue.isEmpty()) {
        setListRows(dataManager.getAllSongs()->items, false);
    } else if (listValue.startsWith(kBookPrefix)) {
        listName = listValue.mid(kBookPrefix.size());
        kind = 1;
        setListRows(dataManager.getBook(listName)->items, false);
    } else {
        listName = listValue;
        kind = 2;
        setListRows(dataManager.getSetlist(listName)->items, true);
    }
    checkUsed();
    sourceListName = listName;
    sourceListKind = kind;
    currentSort = Sort::original;
}

QList<SelectorItem> HomePageManager::getSelectorList() const {
    QList<SelectorItem> entries;
    entries.append(SelectorItem{QString(), false});
    for (const QString& name : dataManager.dataLayer.getBookNames()) {
        entries.append(SelectorItem{name, true});
    }
    for (const QString& name : dataManager.getSetlistNames()) {
        entries.append(SelectorItem{name, false});
    }
    return entries;
}

QSet<QString> HomePageManager::setlistSongNames() const {
    QSet<QString> names;
    names.reserve(setlistRows.size());
    for (const ListViewItem& row : setlistRows) {
        if (row.item->isSong()) names.insert(row.item->fileName);
    }
    return names;
}

void HomePageManager::checkUsed() {
    // By file name rather than record identity: after a reload the setlist still holds the old
    // records of songs that the table now shows with new ones.
    const QSet<QString> inSetlist = setlistSongNames();
    takeBackSourceRows();
    // Reading a row's file name reaches into its record: over a big library that is a memory
    // access per row the window waits for, which an empty setlist does not need.
    const auto mark = [&inSetlist](QList<ListViewItem>& rows) {
        if (inSetlist.isEmpty()) {
            for (ListViewItem& row : rows) row.used = false;
            return;
        }
        for (ListViewItem& row : rows) row.used = inSetlist.contains(row.item->fileName);
    };
    if (shownRowsShareList()) {
        // One owner while marking, or the first write would copy the whole list.
        sourceRows = {};
        mark(listRows_);
        sourceRows = listRows_;
        return;
    }
    mark(listRows_);
    mark(sourceRows);
}

void HomePageManager::patchSourceList(const std::function<void(QList<ListViewItem>&)>& patch) {
    takeBackSourceRows();
    if (shownRowsShareList()) sourceRows = {};  // one owner, so that the patch copies nothing
    patch(listRows_);
    if (sourceFilter_.isActive() || sourceRows.isEmpty()) {
        showMatchingRows();
        return;
    }
    // Unfiltered, the shown rows are the whole list, one for one.
    patch(sourceRows);
    if (shownRows_.size() != listRows_.size()) {
        shownRows_.resize(listRows_.size());
        std::iota(shownRows_.begin(), shownRows_.end(), qsizetype(0));
    }
}

void HomePageManager::sourceSort(Sort request) {
    // The whole list is sorted, so that the order holds when the query changes; the shown rows
    // keep their flags through it.
    takeBackSourceRows();
    switch (request) {
        case Sort::title:
            sortRows(listRows_, &SetlistItem::title, false);
            currentSort = Sort::title;
            break;
        case Sort::artist:
            sortRows(listRows_, &SetlistItem::artist, false);
            currentSort = Sort::artist;
            break;
        case Sort::key:
            std::stable_sort(listRows_.begin(), listRows_.end(),
                             [](const ListViewItem& a, const ListViewItem& b) {
                                 return keySortsBefore(*a.item, *b.item);
                             });
            currentSort = Sort::key;
            break;
        case Sort::tempo:
            // Only a second tempo request in a row turns the order round.
            currentSort = currentSort == Sort::tempoInc ? Sort::tempoDec : Sort::tempoInc;
            sortRows(listRows_, &SetlistItem::tempo, currentSort == Sort::tempoDec);
            break;
        case Sort::energy:
            currentSort = currentSort == Sort::energyInc ? Sort::energyDec : Sort::energyInc;
            sortRows(listRows_, &SetlistItem::energy, currentSort == Sort::energyDec);
            break;
        default:
            // States are not requests; the loaded order comes back only by loading the list.
            return;
    }
    showMatchingRows();
}

// ---- Search -----------------------------------------------------------------------------------

void HomePageManager::setSourceQuery(const QString& query) {
    takeBackSourceRows();
    sourceFilter_.setQuery(query);
    showMatchingRows();
}

int HomePageManager::sourceListSize() const {
    return int(sourceRowsShown() ? listRows_.size() : sourceRows.size());
}

void HomePageManager::setListRows(const QList<SetlistItemPtr>& items, bool songsOnly) {
    // The rows shown before may hold the last references to the records of a library a load
    // replaced: freeing those is a worker's job, not the window's.
    data_layer::releaseOffThread(
        std::make_pair(std::exchange(listRows_, {}), std::exchange(sourceRows, {})));
    fillRows(listRows_, items, songsOnly);
    sourceFilter_.forgetRecordsBeyond(listRows_.size());
    showMatchingRows();
}

bool HomePageManager::shownRowsShareList() const {
    return sourceRows.size() == listRows_.size() && sourceRows.constData() == listRows_.constData();
}

bool HomePageManager::sourceRowsShown() const {
    if (sourceRows.size() != shownRows_.size()) return false;
    if (shownRowsShareList()) return true;
    for (qsizetype i = 0; i < sourceRows.size(); ++i) {
        if (sourceRows[i].item != listRows_[shownRows_[i]].item) return false;
    }
    return true;
}

void HomePageManager::takeBackSourceRows() {
    if (shownRowsShareList()) return;  // one list: its flags are the shown ones
    if (!sourceRowsShown()) {
        listRows_ = sourceRows;
        shownRows_.resize(sourceRows.size());
        for (qsizetype i = 0; i < shownRows_.size(); ++i) shownRows_[i] = i;
        return;
    }
    for (qsizetype i = 0; i < sourceRows.size(); ++i) {
        ListViewItem& row = listRows_[shownRows_[i]];
        row.selected = sourceRows[i].selected;
        row.used = sourceRows[i].used;
    }
}

void HomePageManager::showMatchingRows() {
    if (!sourceFilter_.isActive()) {
        // Every row shown: the shown rows share the list until either is written, so a big
        // library is not copied row by row when it is loaded.
        sourceRows = listRows_;
        shownRows_.resize(listRows_.size());
        std::iota(shownRows_.begin(), shownRows_.end(), qsizetype(0));
        return;
    }
    QList<ListViewItem> shown;
    QList<qsizetype> indexes;
    shown.reserve(64);
    indexes.reserve(64);
    for (qsizetype i = 0; i < listRows_.size(); ++i) {
        ListViewItem& row = listRows_[i];
        if (sourceFilter_.matches(row.item)) {
            shown.append(row);
            indexes.append(i);
        } else {
            // A row the user cannot see is never acted on by Add to list.
            row.selected = false;
        }
    }
    sourceRows = std::move(shown);
    shownRows_ = std::move(indexes);
}

// ---- Selection --------------------------------------------------------------------------------

bool HomePageManager::sourceSelect(int index) {
    return select(sourceRows, index, true);
}

bool HomePageManager::sourceUnselect(int index) {
    return select(sourceRows, index, false);
}

void HomePageManager::sourceSelectBetween(int a, int b) {
    selectBetween(sourceRows, a, b);
}

void HomePageManager::sourceUnselectAll() {
    unselectAll(sourceRows);
}

bool HomePageManager::songSelect(int index) {
    return select(setlistRows, index, true);
}

bool HomePageManager::songUnselect(int index) {
    return select(setlistRows, index, false);
}

void HomePageManager::songSelectBetween(int a, int b) {
    selectBetween(setlistRows, a, b);
}

void HomePageManager::songUnselectAll() {
    unselectAll(setlistRows);
}

QStringList HomePageManager::getSourceTitles() const {
    return textsOf(sourceRowsShown() ? listRows_ : sourceRows, &SetlistItem::title);
}

QStringList HomePageManager::getSourceArtists() const {
    return textsOf(sourceRowsShown() ? listRows_ : sourceRows, &SetlistItem::artist);
}

QStringList HomePageManager::getSetlistTitles() const {
    return textsOf(setlistRows, &SetlistItem::title);
}

QStringList HomePageManager::getSetlistArtists() const {
    return textsOf(setlistRows, &SetlistItem::artist);
}

// ---- Working setlist --------------------------------------------------------------------------

void HomePageManager::updateSetlistContent() {
    // Read afresh each time so that a change on the settings screen shows at the next edit. A
    // negative time around songs would take time away from them.
    const qint64 timeBetween = std::max<qint64>(0, dataManager.settings.timeBetween);
    const bool resetNumbers = dataManager.settings.resetNumbersPerSection;

    songCount = 0;
    runningTime = 0;
    songTime = 0;
    undatedSongs = 0;
    int nextNumber = 1;
    for (ListViewItem& row : setlistRows) {
        const SetlistItem& item = *row.item;
        // A row whose song went away keeps no number it had as a song.
        row.number.reset();
        row.missing = dataManager.dataLayer.isMissingSong(item);
        if (item.isInstruction) continue;
        if (item.isDivider) {
            if (resetNumbers) nextNumber = 1;
            continue;
        }
        row.number = nextNumber++;
        ++songCount;
        if (item.duration == 0) ++undatedSongs;
        runningTime = saturating::add(runningTime, saturating::add(item.duration, timeBetween));
        songTime = saturating::add(songTime, item.duration);
    }

    // Bottom up, so each divider collects exactly the songs down to the next divider.
    int sectionSongs = 0;
    qint64 sectionTime = 0;
    double energySum = 0.0;
    int songsWithEnergy = 0;
    for (auto it = setlistRows.rbegin(); it != setlistRows.rend(); ++it) {
        ListViewItem& row = *it;
        const SetlistItem& item = *row.item;
        if (item.isInstruction) continue;
        if (item.isDivider) {
            row.sectionSongs = sectionSongs;
            row.sectionTime = sectionTime;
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

    setlistEnd = clock_times::apply(setlistRows, setlistStart, timeBetween,
                                    dataManager.settings.undatedSongLength);
}

void HomePageManager::moveItem(int from, int to) {
    const int count = int(setlistRows.size());
    if (from < 0 || from >= count || to < 0 || to > count) return;
    SetlistState before = setlistState();
    ListViewItem row = setlistRows.takeAt(from);
    setlistRows.insert(from < to ? to - 1 : to, std::move(row));
    updateSetlistContent();
    commitEdit(QStringLiteral("Move"), std::move(before));
}

bool HomePageManager::moveSelectedItems(int delta) {
    QList<int> selected;
    for (int i = 0; i < setlistRows.size(); ++i) {
        if (setlistRows[i].selected) selected.append(i);
    }
    if (selected.isEmpty() || (delta != -1 && delta != 1)) return false;
    if (delta < 0 ? selected.first() == 0 : selected.last() == setlistRows.size() - 1) {
        return false;
    }
    SetlistState before = setlistState();
    // Each selected row trades places with its neighbour, nearest the moving end first, so a
    // block of selected rows moves as one and unselected rows hop over it.
    if (delta < 0) {
        for (int i : selected) setlistRows.swapItemsAt(i, i - 1);
    } else {
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            setlistRows.swapItemsAt(*it, *it + 1);
        }
    }
    updateSetlistContent();
    commitEdit(QStringLiteral("Move"), std::move(before));
    return true;
}

void HomePageManager::addSelectedToList() {
    SetlistState before = setlistState();
    int added = 0;
    for (ListViewItem& row : sourceRows) {
        if (!row.selected) continue;
        setlistRows.append(ListViewItem(row.item));
        row.selected = false;
        ++added;
    }
    checkUsed();
    updateSetlistContent();
    commitEdit(added == 1 ? QStringLiteral("Add Song") : QStringLiteral("Add Songs"),
               std::move(before));
}

void HomePageManager::removeSelectedFromList() {
    SetlistState before = setlistState();
    setlistRows.removeIf([](const ListViewItem& row) { return row.selected; });
    checkUsed();
    updateSetlistContent();
    commitEdit(QStringLiteral("Delete"), std::move(before));
}

void HomePageManager::addNonSong(int index, const QString& title, const QString& details,
                                 bool isDivider) {
    if (title.isEmpty()) return;
    SetlistState before = setlistState();
    const int at = std::clamp(index, 0, int(setlistRows.size()));
    setlistRows.insert(at, ListViewItem(SetlistItem::nonSong(oneLine(title), details, isDivider)));
    updateSetlistContent();
    commitEdit(isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
               std::move(before));
}

void HomePageManager::updateEntry(int index, const QString& title, const QString& details) {
    if (!validIndex(setlistRows, index)) return;
    const SetlistItemPtr& item = setlistRows[index].item;
    if (item->isSong()) return;
    const QString line = oneLine(title);
    if (item->title == line && item->comment == details) return;
    SetlistState before = setlistState();
    // A new record rather than an edit in place: the old one stays as it was for the undo steps,
    // and the stored setlist keeps its texts until the next save.
    auto edited = std::make_shared<SetlistItem>(*item);
    // A line that named a song and was rewritten by hand is the user's note from now on.
    if (edited->title != line) edited->bareLine = false;
    edited->title = line;
    edited->comment = details;
    const bool divider = edited->isDivider;
    setlistRows[index].item = std::move(edited);
    commitEdit(divider ? QStringLiteral("Edit Divider") : QStringLiteral("Edit Instruction"),
               std::move(before));
}

void HomePageManager::setStartTime(std::optional<int> minutes) {
    if (minutes == setlistStart) return;
    SetlistState before = setlistState();
    setlistStart = minutes;
    updateSetlistContent();
    commitEdit(QStringLiteral("Set Start Time"), std::move(before));
}

void HomePageManager::clearSetlist() {
    SetlistState before = setlistState();
    setlistRows = QList<ListViewItem>();
    setlistName.clear();
    setlistStart.reset();
    setlistEnd.reset();
    runningTime = 0;
    songTime = 0;
    songCount = 0;
    setlistChanged = false;
    commitReplacement(QStringLiteral("Clear"), std::move(before));
}

void HomePageManager::loadSetlist(const QString& name) {
    const SetlistPtr stored = dataManager.getSetlist(name);
    if (stored->name.isEmpty()) return;
    SetlistState before = setlistState();
    fillRows(setlistRows, withOwnNonSongs(stored->items), false);
    setlistName = name;
    setlistStart = stored->startTime;
    checkUsed();
    updateSetlistContent();
    setlistChanged = false;
    seeFileNow(name);
    commitReplacement(QStringLiteral("Load"), std::move(before));
}

int HomePageManager::saveSetlist(const QString& name, QString* errorText) {
    const QString usedName = name.isEmpty() ? setlistName : name;
    if (usedName.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("The setlist has no name");
        return -1;
    }

    auto setlist = std::make_shared<Setlist>();
    setlist->name = usedName;
    setlist->startTime = setlistStart;
    setlist->items.reserve(setlistRows.size());
    for (const ListViewItem& row : setlistRows) setlist->items.append(row.item);
    // The library keeps what was written; later edits of the working rows are not saved yet.
    setlist->items = withOwnNonSongs(setlist->items);

    QString reason;
    const int result =
        file_operations::saveSetlist(dataManager.currentSourcePath, *setlist, &reason);
    if (result != 0) {
        // Nothing was written, so the name and the unsaved-changes mark must keep telling the
        // truth about the file on disk.
        if (reason.isEmpty()) reason = QStringLiteral("The setlist could not be saved");
        if (errorText) *errorText = reason;
        return -1;
    }

    dataManager.saveSetlist(setlist);
    setlistName = usedName;
    setlistChanged = false;
    seeFileNow(usedName);
    // The working rows, not the library's copies: undoing back to them clears the mark.
    history.saved(setlistState());
    if (onSetlistChanged) onSetlistChanged();
    return 0;
}

bool HomePageManager::setlistExists(const QString& name) const {
    return dataManager.setlistExists(name);
}

bool HomePageManager::saveWouldReplaceUnseen() const {
    if (setlistName.isEmpty()) return false;
    const QByteArray onDisk =
        file_operations::setlistFileVersion(dataManager.currentSourcePath, setlistName);
    // A file that has gone holds nothing to lose.
    return !onDisk.isEmpty() && onDisk != seenVersions_.value(setlistName);
}

bool HomePageManager::setlistFileIsSeen() const {
    return !setlistName.isEmpty() &&
           file_operations::setlistFileVersion(dataManager.currentSourcePath, setlistName) ==
               seenVersions_.value(setlistName);
}

void HomePageManager::setSeenVersion(const QString& name, const QByteArray& version) {
    if (name.isEmpty()) return;
    seenVersions_.insert(name, version);
}

void HomePageManager::seeFileNow(const QString& name) {
    seenVersions_.insert(name,
                         file_operations::setlistFileVersion(dataManager.currentSourcePath, name));
    changedOnDisk_.remove(name);
}

bool HomePageManager::saveWouldReplace(const QString& name) const {
    return dataManager.setlistExists(name) ||
           file_operations::setlistFileExists(dataManager.currentSourcePath, name);
}

QStringList HomePageManager::getSetlistNames() const {
    return dataManager.getSetlistNames();
}

QString HomePageManager::getSetlistTitle() const {
    // A new setlist with songs in it is unsaved work as much as a named one.
    const QString name = setlistName.isEmpty() ? QStringLiteral("<New Setlist>") : setlistName;
    return setlistChanged ? name + QStringLiteral(" \u2022") : name;
}

// ---- Showing a state (the undo steps are in workspace_history.cpp) --------------------------

void HomePageManager::takeState(const SetlistState& state) {
    fillRows(setlistRows, state.items, false);
    setlistName = state.name;
    setlistChanged = state.changed;
    setlistStart = state.start;
    checkUsed();
    updateSetlistContent();
}

// ---- Printing ---------------------------------------------------------------------------------

int HomePageManager::createHTML(QString* errorText) {
    const QString title = setlistName.isEmpty() ? QStringLiteral("New Setlist") : setlistName;
    const QString page = create_html::createHTML(
        title, setlistRows, dataManager.settings.timeBetween, dataManager.showColors,
        dataManager.settings.printClockTimes, dataManager.settings.undatedSongLength);
    return file_operations::saveHTMLFile(dataManager.currentSourcePath, page, errorText);
}

void HomePageManager::openHTMLFile() {
    const QString folder = dataManager.currentSourcePath;
    if (folder.isEmpty()) return;
    // The launcher's answer is of no use here: there is nobody to tell.
    urlLauncher_.launch(QUrl::fromLocalFile(file_operations::htmlFilePath(folder)));
}
